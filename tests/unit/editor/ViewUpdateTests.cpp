// Unit tests of the editor's view updates and animation: parameter changes on and off
// the message thread, the preset cross-fade, choosers, logo, band looks, the eyes
// figure and the spectrum display, each driven tick by tick.

#include "EditorFixture.h"

#include <functional>
#include <thread>

namespace orvane::test
{
namespace
{

// Drives the editor's view model through a fixture that opens the editor, sets parameters and
// advances its timer one tick at a time, then reads its state through an access object. A change
// made on the message thread must show at once. A change made on a joined worker thread waits for
// the next tick, unless a message-thread change has replaced it by then. Animations are checked by
// exact tick counts: band looks in seven ticks, the preset fade and choosers in seventeen, the
// logo in eighteen and the scroll strip once every two thousand. The spectrum test feeds the
// processor's audio into reference analysers and compares what the editor draws point by point.
class ViewUpdates : public EditorFixture
{
protected:
    // Every test starts with the editor open, so the view holds the defaults that several checks
    // read back: wet 1.0, gains 0.5 and crossovers 0.25, 0.5 and 0.75.
    void SetUp() override   { openEditor(); }

    /** Sets a parameter from a thread of its own, the way host automation may. */
    void setFromAnotherThread (std::function<void()> fn)
    {
        // Joining before returning means the listener call has fully run on the other thread. Any
        // later check then sees exactly what that thread left queued for the next tick.
        std::thread other (std::move (fn));
        other.join();
    }

    void setOnAnotherThread (const juce::String& id, float plainValue)
    {
        // The id and the value are captured by copy, so the lambda holds its own string while it
        // runs on the other thread. Only the thread differs from an ordinary set.
        setFromAnotherThread ([this, id, plainValue] { set (id, plainValue); });
    }
};

//==============================================================================
TEST_F (ViewUpdates, AChangeOnTheMessageThreadShowsAtOnce)
{
    using Read = std::function<float (EditorTestAccess&)>;

    // Each row gives the id to change, the value, whether to go through the parameter or call the
    // listener directly, how to read the result back, and the exact value expected.
    struct Case
    {
        const char* id;
        float value;
        bool throughParameter;   // false: the listener called with a value no parameter of ours would send
        Read read;
        float expected;
    };

    // Turns a switch state into 0 or 1, so every row can share one float reader and one EXPECT_EQ.
    const auto flag = [] (bool b) { return b ? 1.0f : 0.0f; };

    const Case cases[] {
        { "wet",          0.3f,  true,  [] (auto& a) { return a.currentView().wet; }, 0.3f },
        { "b2m1val",      0.6f,  true,  [] (auto& a) { return a.currentView().modules[9].moduleValue; }, 0.6f },
        { "b3gain",       0.8f,  true,  [] (auto& a) { return a.currentView().bandGains[3]; }, 0.8f },
        { "b1solo",       1.0f,  true,  [=] (auto& a) { return flag (a.bandViews()[1].soloed); }, 1.0f },
        { "b3bypass",     1.0f,  true,  [=] (auto& a) { return flag (a.bandViews()[3].bypassed); }, 1.0f },
        { "b0mute",       1.0f,  true,  [=] (auto& a) { return flag (a.bandViews()[0].muted && a.bandMuteSwitches()[0]); }, 1.0f },
        { "oversampling", 0.0f,  true,  [=] (auto& a) { return flag (a.oversamplingSwitch()); }, 0.0f },
        { "ab",           1.0f,  true,  [=] (auto& a) { return flag (a.abSwitch()); }, 1.0f },

        // Switches are on strictly above one half.
        { "ab",           0.5f,  false, [=] (auto& a) { return flag (a.abSwitch()); }, 0.0f },
        { "oversampling", 0.51f, false, [=] (auto& a) { return flag (a.oversamplingSwitch()); }, 1.0f },
        { "b2solo",       0.5f,  false, [=] (auto& a) { return flag (a.bandViews()[2].soloed); }, 0.0f }
    };

    // The rows run in order on one editor, so a later row sees the state the earlier rows left.
    // For example, the two "ab" rows turn the switch on and then off again.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " = " << c.value);

        // The direct rows send 0.5 and 0.51, which pins the threshold: 0.5 reads as off and 0.51
        // as on.
        if (c.throughParameter)
            set (c.id, c.value);
        else
            editor->parameterChanged (c.id, c.value);

        // This is an exact comparison: on the message thread the value must reach the view
        // unchanged and without any tick.
        EXPECT_EQ (c.read (*access), c.expected);
    }
}

TEST_F (ViewUpdates, ACrossoverOutOfOrderIsKeptRawAndAllThreeAreShownInOrder)
{
    // The crossovers are set out of order, the third before the second, and the second (0.3) lies
    // below the first (0.5).
    set (ParameterIds::crossover (1), 0.5f);
    set (ParameterIds::crossover (3), 0.9f);
    set (ParameterIds::crossover (2), 0.3f);

    // The raw values keep what was set. The shown second crossover is lifted to 0.52, just above
    // the first at 0.5, while the third (0.9) is already in order and left alone.
    const float raw[] { 0.5f, 0.3f, 0.9f }, shown[] { 0.5f, 0.52f, 0.9f };

    for (int k = 0; k < numCrossovers; ++k)
    {
        EXPECT_EQ (access->rawCrossovers()[k], raw[k]) << k;
        EXPECT_NEAR (access->currentView().crossovers[k], shown[k], 1.0e-6f) << k;
        // Outside a preset fade, the shown crossovers equal the current view exactly.
        EXPECT_EQ (access->shownCrossovers()[k], access->currentView().crossovers[k]) << k;
    }

    // Moving the first one down releases the second to its own value.
    set (ParameterIds::crossover (1), 0.2f);
    // With the first crossover at 0.2, the stored raw 0.3 of the second is in order again, so it
    // is shown as set instead of being held above the first.
    EXPECT_FLOAT_EQ (access->currentView().crossovers[0], 0.2f);
    EXPECT_FLOAT_EQ (access->currentView().crossovers[1], 0.3f);
    EXPECT_FLOAT_EQ (access->shownCrossovers()[1], 0.3f);
}

TEST_F (ViewUpdates, AGainAtTheBottomGreysTheBandOverSevenTicksLikeItsMuteSwitch)
{
    // A gain of 0.01 counts as muted but 0.02 does not. The mute switch itself stays off, so here
    // the muted flag comes from the gain alone.
    set (ParameterIds::gain (1), 0.01f);
    EXPECT_TRUE (access->bandViews()[1].muted);
    EXPECT_FALSE (access->bandMuteSwitches()[1]);

    // After six of the seven ticks the band is still partly audible. The seventh tick lands
    // exactly on 0, and both eased copies reach 0 on the same tick.
    tick (6);
    EXPECT_GT (access->bandAudible()[1], 0.0f) << "a full change takes seven ticks";
    tick();
    EXPECT_EQ (access->bandAudible()[1], 0.0f);
    EXPECT_EQ (access->bandAudibleEased()[1], 0.0f);
    EXPECT_EQ (access->bandProcessedEased()[1], 0.0f);
    EXPECT_EQ (access->bandAudible()[0], 1.0f) << "other bands stay in colour";

    // Raising the gain to 0.02 unmutes the band in the view at once, and seven more ticks bring
    // the eased colour back to full.
    set (ParameterIds::gain (1), 0.02f);
    EXPECT_FALSE (access->bandViews()[1].muted);
    tick (7);
    EXPECT_EQ (access->bandAudibleEased()[1], 1.0f);

    // With the mute switch on, neither a gain at the bottom nor a normal gain changes the muted
    // flag.
    set (ParameterIds::mute (1), 1.0f);
    set (ParameterIds::gain (1), 0.005f);
    set (ParameterIds::gain (1), 0.3f);
    EXPECT_TRUE (access->bandViews()[1].muted) << "the switch keeps it muted whatever the gain";
}

TEST_F (ViewUpdates, SoloGreysTheOtherBandsAndUnsoloRestoresTheirOwnLooks)
{
    // Band 0 is muted and band 3 bypassed first, and both settle over seven ticks, so the looks
    // after the unsolo can be checked against them.
    set (ParameterIds::mute (0), 1.0f);
    set (ParameterIds::bypass (3), 1.0f);
    tick (7);

    set (ParameterIds::solo (2), 1.0f);
    tick (7);

    // While band 2 is soloed, only it is heard and processed. The mute on band 0 and the bypass on
    // band 3 are hidden behind the solo.
    const float soloAudible[] { 0.0f, 0.0f, 1.0f, 0.0f };

    for (int b = 0; b < numBands; ++b)
    {
        EXPECT_EQ (access->bandAudible()[b], soloAudible[b]) << "band " << b;
        EXPECT_EQ (access->bandProcessed()[b], soloAudible[b]) << "band " << b;
    }

    set (ParameterIds::bypass (2), 1.0f);
    tick (7);
    EXPECT_EQ (access->bandAudible()[2], 1.0f);
    // A bypass inside a solo keeps the soloed band audible but removes its processed look.
    EXPECT_EQ (access->bandProcessed()[2], 0.0f) << "a bypassed band is heard but not processed";

    set (ParameterIds::bypass (2), 0.0f);
    set (ParameterIds::solo (2), 0.0f);
    tick (7);

    // After the unsolo, band 0 is still muted (heard 0) and band 3 still bypassed (heard 1,
    // processed 0), while bands 1 and 2 are back to full.
    const float audible[] { 0.0f, 1.0f, 1.0f, 1.0f }, processed[] { 0.0f, 1.0f, 1.0f, 0.0f };

    for (int b = 0; b < numBands; ++b)
    {
        EXPECT_EQ (access->bandAudible()[b], audible[b]) << "band " << b;
        EXPECT_EQ (access->bandProcessed()[b], processed[b]) << "band " << b;
    }
}

TEST_F (ViewUpdates, ATypeChangeRestartsTheSpritesAtTheSlotsAmount)
{
    // The slot index is band times four plus slot, so band 1 slot 1 is 5, just as band 2 slot 1 is
    // 9 in the first test. The reference is read after later calls, so it stays valid only while
    // currentView keeps returning the same module object.
    auto& slotView = access->currentView().modules[5];   // band 1, slot 1

    set (ParameterIds::moduleValue (1, 1), 0.7f);
    set (ParameterIds::moduleType (1, 1), (float) ModuleType::zeroCross);
    // Setting the type refills the sprites at the slot's current amount. Zero Cross has four
    // sprites, all at 0.7.
    ASSERT_EQ (slotView.elementValues, std::vector<float> (4, 0.7f));

    // Zero Cross: the first sprite turns with smoothing 0.8, the second follows at once.
    set (ParameterIds::moduleValue (1, 1), 0.2f);
    tick();
    // One tick with smoothing 0.8 from 0.7 towards 0.2 gives 0.2 × 0.2 + 0.8 × 0.7 = 0.04 + 0.56 =
    // 0.60.
    EXPECT_NEAR (slotView.elementValues[0], 0.2f * 0.2f + 0.8f * 0.7f, 1.0e-6f);
    EXPECT_FLOAT_EQ (slotView.elementValues[1], 0.2f);
    EXPECT_FLOAT_EQ (slotView.elementValues[2], 0.2f);
    EXPECT_FLOAT_EQ (slotView.elementValues[3], 0.2f);

    struct Case
    {
        ModuleType type;
        size_t count;
    };

    // Each type change sets the sprite count for its type (6, 0, 4 and 2) and fills every sprite
    // with the current amount 0.2, whatever state the tick after the previous type left.
    for (const auto& c : { Case { ModuleType::lowPass, 6 }, Case { ModuleType::none, 0 },
                           Case { ModuleType::width, 4 }, Case { ModuleType::softClip, 2 } })
    {
        set (ParameterIds::moduleType (1, 1), (float) c.type);
        EXPECT_EQ (slotView.moduleType, (int) c.type);
        EXPECT_EQ (slotView.elementValues, std::vector<float> (c.count, 0.2f)) << "type " << (int) c.type;
        tick();
    }
}

TEST_F (ViewUpdates, TypeIdsOutsideTheTableShowAsNone)
{
    // No parameter of ours can carry these, but the listener must not index past the
    // table whatever it is given, on the message thread or off it.
    editor->parameterChanged (ParameterIds::moduleType (0, 0), 99.0f);
    editor->parameterChanged (ParameterIds::moduleType (0, 1), -1.0f);
    setFromAnotherThread ([this]
    {
        editor->parameterChanged (ParameterIds::moduleType (3, 2), 17.0f);
        editor->parameterChanged (ParameterIds::moduleType (3, 3), -5.0f);
    });
    // The ticks apply the two off-thread values, so all four slots can be checked together.
    tick (3);

    for (const auto i : { 0, 1, 14, 15 })
    {
        // Every id outside the table shows as type 0 with no sprites, the same as None.
        EXPECT_EQ (access->currentView().modules[i].moduleType, 0) << "slot " << i;
        EXPECT_TRUE (access->currentView().modules[i].elementValues.empty()) << "slot " << i;
    }

    // A valid type afterwards still works as usual: Bit Crush, with four sprites, in slot 0.
    set (ParameterIds::moduleType (0, 0), (float) ModuleType::bitCrush);
    EXPECT_EQ (access->currentView().modules[0].moduleType, (int) ModuleType::bitCrush);
    EXPECT_EQ (access->currentView().modules[0].elementValues.size(), 4u);
}

//==============================================================================
TEST_F (ViewUpdates, AChangeFromAnotherThreadShowsAtTheNextTick)
{
    // Both changes are only queued, so nothing has reached the view yet: wet stays at its default
    // 1.0 and the raw second crossover at 0.5.
    setOnAnotherThread (ParameterIds::wetId, 0.3f);
    setOnAnotherThread (ParameterIds::crossover (2), 0.1f);
    EXPECT_EQ (access->currentView().wet, 1.0f) << "another thread must not touch the view";
    EXPECT_EQ (access->rawCrossovers()[1], 0.5f);

    tick();
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.3f);
    EXPECT_FLOAT_EQ (access->rawCrossovers()[1], 0.1f);
    // The raw 0.1 lies below the first crossover at its default 0.25, so it is shown lifted to
    // 0.27. That is the same 0.02 lift as in the out-of-order test.
    EXPECT_NEAR (access->currentView().crossovers[1], 0.27f, 1.0e-6f);
}

TEST_F (ViewUpdates, APresetSwitchFromAnotherThreadFadesFromTheValuesBeforeIt)
{
    // Preset B values are written straight into the processor's store before the switch, so the
    // fade has two distinct ends: wet 1.0 to 0.25 and gain 0.5 to 0.9.
    store (processor.presets[1].wet, 0.25f);
    store (processor.presets[1].bandGains[2], 0.9f);

    setOnAnotherThread (ParameterIds::abId, 1.0f);
    EXPECT_EQ (access->presetFade(), 0.0f);
    EXPECT_FALSE (access->abSwitch());

    tick();
    EXPECT_TRUE (access->abSwitch());
    // On this tick the queued switch first sets the fade to 1. The same tick then advances it by
    // one step of 0.06, to 0.94.
    EXPECT_FLOAT_EQ (access->presetFade(), 0.94f) << "the switch is taken first, then faded one step";
    EXPECT_EQ (access->fadeFromView().wet, 1.0f) << "the fade must start from the values before the switch";
    EXPECT_EQ (access->fadeFromView().bandGains[2], 0.5f);
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.25f);
    EXPECT_FLOAT_EQ (access->currentView().bandGains[2], 0.9f);
}

TEST_F (ViewUpdates, AMessageThreadChangeOverridesAnOlderValueFromAnotherThread)
{
    setOnAnotherThread (ParameterIds::wetId, 0.3f);
    // The message-thread value lands at once. It must also survive the older value still pending
    // from the other thread when the next tick runs.
    set (ParameterIds::wetId, 0.7f);
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.7f);

    tick();
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.7f) << "the older value from the other thread came back";
}

TEST_F (ViewUpdates, TheLastOfTwoValuesFromAnotherThreadWins)
{
    // Both values are queued before any tick, and only the later 0.6 may survive.
    setFromAnotherThread ([this]
    {
        set (ParameterIds::gain (0), 0.3f);
        set (ParameterIds::gain (0), 0.6f);
    });

    tick();
    EXPECT_FLOAT_EQ (access->currentView().bandGains[0], 0.6f);
}

//==============================================================================
class PresetCrossFade : public ViewUpdates
{
protected:
    void SetUp() override
    {
        // Preset B is stored before the base SetUp opens the editor. The editor therefore opens on
        // preset A with its default crossovers 0.25, 0.5 and 0.75.
        store (processor.presets[1].wet, 0.25f);
        const float crossoversB[] { 0.1f, 0.2f, 0.3f };

        for (int k = 0; k < numCrossovers; ++k)
            store (processor.presets[1].crossovers[k], crossoversB[k]);

        ViewUpdates::SetUp();
    }

    void expectShownBlend()
    {
        // The shown crossovers blend the start view and the current view by the eased fade. An
        // eased value of 1 shows only the start, and 0 shows only the current values.
        const auto eased = access->presetFadeEased();

        for (int k = 0; k < numCrossovers; ++k)
            EXPECT_NEAR (access->shownCrossovers()[k],
                         eased * access->fadeFromView().crossovers[k] + (1.0f - eased) * access->currentView().crossovers[k], 1.0e-6f) << k;
    }
};

TEST_F (PresetCrossFade, SlidesFromTheOldValuesToTheNewOverSeventeenTicks)
{
    // A switch on the message thread starts the fade at 1 without stepping it. The switch from
    // another thread is also stepped on its tick.
    set (ParameterIds::abId, 1.0f);
    EXPECT_EQ (access->presetFade(), 1.0f);
    EXPECT_EQ (access->presetFadeEased(), 1.0f);
    EXPECT_EQ (access->fadeFromView().wet, 1.0f);
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.25f);
    // 0.25 is preset A's first crossover; preset B's 0.1 only appears as the fade runs down.
    EXPECT_FLOAT_EQ (access->shownCrossovers()[0], 0.25f) << "the old crossovers are shown at the start";

    // Eight ticks bring the fade to 1 − 8 × 0.06 = 0.52, near the middle, where the blend is
    // checked.
    tick (8);
    expectShownBlend();

    tick (8);
    // After sixteen steps the fade is 1 − 0.96 = 0.04, which is still above 0.
    EXPECT_GT (access->presetFade(), 0.0f) << "sixteen ticks are not enough";

    // The seventeenth step would go to −0.02 and is held at 0. After it, the shown crossovers are
    // exactly preset B's.
    tick();
    EXPECT_EQ (access->presetFade(), 0.0f);
    EXPECT_EQ (access->presetFadeEased(), 0.0f);

    const float shownB[] { 0.1f, 0.2f, 0.3f };

    for (int k = 0; k < numCrossovers; ++k)
        EXPECT_FLOAT_EQ (access->shownCrossovers()[k], shownB[k]) << k;
}

// A program change loads a whole preset as an A/B switch does, and fades the same way.
TEST_F (PresetCrossFade, AProgramChangeFadesFromTheValuesShownBeforeIt)
{
    // Program 3 gets its own wet value, so the fade's end can be told apart from the view it
    // starts from.
    store (processor.programs[3].wet, 0.25f);
    processor.setCurrentProgram (3);

    EXPECT_EQ (access->presetFade(), 1.0f);
    EXPECT_EQ (access->fadeFromView().wet, 1.0f) << "the fade starts from the values before the change";
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.25f);
}

TEST_F (PresetCrossFade, ASecondSwitchSevenTicksInRestartsFromWhatWasShown)
{
    set (ParameterIds::abId, 1.0f);
    // Seven steps of 0.06 leave the fade at 1 − 0.42 = 0.58.
    tick (7);
    ASSERT_NEAR (access->presetFade(), 0.58f, 1.0e-5f);

    // Switching back in mid-fade turns the fade around. It restarts at 1 − 0.58 = 0.42 instead of
    // 1, starting from what is currently shown.
    set (ParameterIds::abId, 0.0f);
    EXPECT_NEAR (access->presetFade(), 0.42f, 1.0e-5f);
    // The eased value below one half is 4 × 0.42³ ≈ 0.296.
    EXPECT_NEAR (access->presetFadeEased(), 4.0f * 0.42f * 0.42f * 0.42f, 1.0e-5f);
    // The start view becomes preset B's values, and the target becomes preset A's, with wet back
    // at 1.0.
    EXPECT_FLOAT_EQ (access->fadeFromView().wet, 0.25f) << "the new start is the view of preset B";
    EXPECT_FLOAT_EQ (access->fadeFromView().crossovers[2], 0.3f);
    EXPECT_FLOAT_EQ (access->currentView().wet, 1.0f);
    expectShownBlend();

    // 0.42 − 8 × 0.06 is below 0, so eight ticks end the fade, and the third crossover shows
    // preset A's 0.75.
    tick (8);
    EXPECT_EQ (access->presetFade(), 0.0f);
    EXPECT_FLOAT_EQ (access->shownCrossovers()[2], 0.75f);
}

//==============================================================================
TEST_F (ViewUpdates, AChooserSlidesInAndOutInSeventeenTicksUnderAStillPointer)
{
    // The pointer stays at the click position for the rest of the slide-in.
    clickAt (slot (2, 0));   // a None slot: its band's chooser opens
    ASSERT_TRUE (access->chooserOpen()[2]);
    EXPECT_EQ (access->hoverChooser(), -1);

    // After sixteen ticks the chooser is not fully open, yet it has already moved under the
    // pointer. The hover is therefore found during ticks, not only on pointer moves.
    tick (16);
    EXPECT_LT (access->chooserOpenness()[2], 1.0f);
    EXPECT_EQ (access->hoverChooser(), 2) << "the chooser slid under the still pointer";

    tick();
    EXPECT_EQ (access->chooserOpenness()[2], 1.0f);
    EXPECT_EQ (access->chooserOpennessEased()[2], 1.0f);
    EXPECT_EQ (access->chooserOpenness()[1], 0.0f);

    // The chooser is closed with a click, then the pointer leaves the editor. The slide-out takes
    // the same seventeen ticks.
    clickAt (nowhere());
    ASSERT_FALSE (access->chooserOpen()[2]);
    exit();
    tick (16);
    EXPECT_GT (access->chooserOpenness()[2], 0.0f);
    EXPECT_EQ (access->hoverCode(), -1) << "with the pointer outside nothing is hit-tested";
    tick();
    EXPECT_EQ (access->chooserOpenness()[2], 0.0f);
    EXPECT_EQ (access->chooserOpennessEased()[2], 0.0f);
}

TEST_F (ViewUpdates, TheLogoSweepsForEighteenTicksFromEachEntryAtRest)
{
    moveTo (logo());
    // Entering the logo starts the sweep at a fixed start value.
    EXPECT_EQ (access->logoAnimation(), 0.484375f);

    tick (17);
    // After seventeen ticks the sweep has not yet reached its end. Leaving and entering again at
    // this point must not restart it.
    EXPECT_GT (access->logoAnimation(), -0.75521f);
    move (logo().x + 10.0f, logo().y);
    moveTo (nowhere());
    moveTo (logo());
    EXPECT_LT (access->logoAnimation(), 0.0f) << "re-entering during the sweep does not restart it";

    tick();
    // The eighteenth tick lands exactly on the rest value, and later ticks keep it there.
    EXPECT_FLOAT_EQ (access->logoAnimation(), -0.775625f);
    tick (5);
    EXPECT_FLOAT_EQ (access->logoAnimation(), -0.775625f) << "at rest";

    move (logo().x + 10.0f, logo().y);
    EXPECT_FLOAT_EQ (access->logoAnimation(), -0.775625f) << "moving on the logo is no entry";
    moveTo (nowhere());
    moveTo (logo());
    // Once the logo is at rest, a new entry starts the sweep again from its start value.
    EXPECT_EQ (access->logoAnimation(), 0.484375f);
}

TEST_F (ViewUpdates, TheScrollingStripTurnsOnceEveryTwoThousandTicks)
{
    tick();
    // Each tick adds 0.0005, so one full turn takes 2000 ticks.
    EXPECT_FLOAT_EQ (access->scrollPhase(), 0.0005f);

    int wraps = 0;
    auto previous = access->scrollPhase();

    // With the first tick above, this makes 4002 ticks in all. The phase wraps at ticks 2000 and
    // 4000, giving two wraps, and never leaves [0, 1).
    for (int i = 1; i < 4002; ++i)
    {
        tick();
        const auto phase = access->scrollPhase();
        ASSERT_GE (phase, 0.0f);
        ASSERT_LT (phase, 1.0f);
        wraps += phase < previous ? 1 : 0;
        previous = phase;
    }

    EXPECT_EQ (wraps, 2);
}

//==============================================================================
TEST_F (ViewUpdates, TheLidStartsClosedAndLiftsFromTheThirdTick)
{
    tick();
    // The first tick keeps the lid closed and still marked as closing. The second clears closing,
    // but the lid has not yet moved.
    EXPECT_EQ (access->lidClosure(), 1.0f);
    EXPECT_TRUE (access->lidClosing());

    tick();
    EXPECT_EQ (access->lidClosure(), 1.0f);
    EXPECT_FALSE (access->lidClosing());

    tick();
    // From the third tick the lid closure is multiplied by 0.9 per tick: 1.0, then 0.9, then 0.81.
    EXPECT_FLOAT_EQ (access->lidClosure(), 0.9f);
    tick();
    EXPECT_FLOAT_EQ (access->lidClosure(), 0.81f);
}

TEST_F (ViewUpdates, APokeKeepsTheLidDownWhileThePointerStaysThenForTheCountdown)
{
    // A huge idle countdown keeps idle blinks and looks from firing during the test.
    access->idleCountdown() = 1000000;   // no idle blink in the way
    tick (5);

    moveTo (eyes());
    ASSERT_TRUE (access->overEyes());
    // A press on the eyes pokes them: the lid starts to close and a countdown between 50 and 199
    // is drawn.
    pressAt (eyes());
    EXPECT_TRUE (access->eyesPoked());
    EXPECT_TRUE (access->lidClosing());

    const auto countdown = access->blinkCountdown();
    EXPECT_GE (countdown, 50);
    EXPECT_LE (countdown, 199);

    release();
    // Twenty-five ticks close the lid fully. The countdown stays frozen while the pointer remains
    // on the eyes.
    tick (25);
    EXPECT_NEAR (access->lidClosure(), 1.0f, 1.0e-6f);
    EXPECT_EQ (access->blinkCountdown(), countdown) << "the countdown waits while the pointer stays on the eyes";

    // Moving off the eyes ends the poke, and from then on the countdown runs down by one per tick.
    move (300.0f, 300.0f);
    EXPECT_FALSE (access->eyesPoked());

    // For countdown + 1 ticks the lid stays shut and closing, and the tick after that starts the
    // lift.
    for (int t = 1; t <= countdown + 1; ++t)
    {
        tick();
        ASSERT_EQ (access->lidClosure(), 1.0f) << "tick " << t;
        ASSERT_TRUE (access->lidClosing()) << "tick " << t;
    }

    tick();
    EXPECT_FALSE (access->lidClosing());

    for (int t = 1; t <= 40; ++t)
    {
        const auto before = access->lidClosure();
        // The factor is predicted from the countdown before each tick. The countdown keeps falling
        // past zero, and from −30 the lid lifts faster: 0.8 per tick instead of 0.9. The lift
        // starts at −2, so the switch comes on the 29th tick.
        const auto factor = access->blinkCountdown() <= -30 ? 0.8f : 0.9f;
        tick();
        ASSERT_FLOAT_EQ (access->lidClosure(), before * factor) << "tick " << t << " of the lift";
        EXPECT_EQ (factor, t <= 28 ? 0.9f : 0.8f) << "tick " << t << " of the lift";
    }
}

TEST_F (ViewUpdates, AloneTheEyesLookAroundEvery100To299Ticks)
{
    int looks = 0;

    for (int t = 0; t < 6000; ++t)
    {
        // Each tick either lowers the idle countdown or resets it, and a reset marks one look.
        const auto before = access->idleCountdown();
        tick();

        if (access->idleCountdown() < before)
            continue;

        ++looks;
        const auto interval = access->idleCountdown();
        ASSERT_GE (interval, 100) << "look " << looks;
        ASSERT_LE (interval, 299) << "look " << looks;

        const auto target = access->pupilTarget();
        // Each look aims at a point exactly 8 px from the rest centre (-6, 59).
        EXPECT_NEAR (std::hypot (target[0] + 6.0f, target[1] - 59.0f), 8.0f, 1.0e-4f) << "a look goes to full reach";
    }

    // With intervals of at most 299 ticks, 6000 ticks hold about twenty looks.
    EXPECT_GE (looks, 20);

    // Leaving the editor with a countdown above the range redraws it into 100..299. A countdown
    // already lower, such as 5, is left unchanged.
    access->idleCountdown() = 1000;
    exit();
    EXPECT_GE (access->idleCountdown(), 100);
    EXPECT_LE (access->idleCountdown(), 299);

    access->idleCountdown() = 5;
    exit();
    EXPECT_EQ (access->idleCountdown(), 5);
}

TEST_F (ViewUpdates, WithThePointerInsideTheEyesBlinkEvery150To599Ticks)
{
    // A pointer inside the editor switches the eyes from looking around to blinking.
    move (300.0f, 300.0f);
    access->idleCountdown() = 1000000;
    // Sixty ticks let the lid that starts closed finish lifting. A countdown of 1 then makes the
    // first blink come on the next tick.
    tick (60);   // the lid that starts closed has lifted
    access->idleCountdown() = 1;
    int blinks = 0;

    for (int t = 0; t < 8000; ++t)
    {
        const auto before = access->idleCountdown();
        const auto lidBefore = access->lidClosure();
        tick();

        if (access->idleCountdown() < before)
            continue;

        ++blinks;
        ASSERT_GE (access->idleCountdown(), 150) << "blink " << blinks;
        ASSERT_LE (access->idleCountdown(), 599) << "blink " << blinks;
        // A blink starts the lid closing on the same tick as the reset.
        EXPECT_GT (access->lidClosure(), lidBefore) << "blink " << blinks << ": the lid should start to close";
    }

    // The first blink comes at once and the others at most about 600 ticks apart, so 8000 ticks
    // give at least 1 + 13 = 14 blinks.
    EXPECT_GE (blinks, 14);
}

TEST_F (ViewUpdates, ALargeGazeJumpOpensTheEyesOnReEntryAndClosesThemLater)
{
    tick (3);

    struct Step
    {
        float pupilY;        // where the pupils are before the move
        int cooldown;
        float x, y;          // the move
        bool closingBefore, closingAfter;
    };

    // Straight below the figure the pupils aim at (-6, 51), straight above at (-6, 67): 16 px apart.
    const Step steps[] {
        { 67.0f, 0, 42.0f, 560.0f, true, false },    // first move after entering: the eyes open
        { 51.0f, 0, 42.0f, 300.0f, false, true },    // a later jump: they blink
        { 67.0f, 5, 42.0f, 560.0f, false, false },   // within the cooldown nothing changes
        { 51.0f, 0, 42.0f, 459.0f, true, true }      // close to the figure the pupils move less: no jump
    };

    // Each step sets the pupil position, the cooldown and the lid state by hand, so the steps do
    // not depend on one another.
    for (const auto& s : steps)
    {
        SCOPED_TRACE (testing::Message() << "move to (" << s.x << ", " << s.y << ")");
        access->pupilPosition()[0] = -6.0f;
        access->pupilPosition()[1] = s.pupilY;
        access->gazeCooldown() = s.cooldown;
        access->lidClosing() = s.closingBefore;

        // Only the y of the move differs: 560 lies below the figure, 300 above it, and 459 near
        // it.
        move (s.x, s.y);
        EXPECT_EQ (access->lidClosing(), s.closingAfter);
    }
}

//==============================================================================
TEST_F (ViewUpdates, TheAnalysersBlockIsShownAtTheNextTickWithTheTicksSinceTheLastOne)
{
    closeEditor();
    prepare (48000.0, 512, 2);
    processSilence (1);   // prepares the engine, which empties the analyser
    openEditor();

    // Two more analysers fed with exactly what the processor hands over: one asked with
    // the tick counts the editor should pass on, one with a wrong count, to show that
    // the count matters for what is drawn.
    SpectrumAnalyser expected, wrongCount;
    // A stereo block of 512 samples, matching the size passed to prepare.
    juce::AudioBuffer<float> buffer (2, 512);

    // Fills both channels with the same sine at 0.13 radians per sample and runs the block through
    // the processor. It then pushes the processed mono mix, (left + right) / 2, into both
    // reference analysers.
    const auto feed = [&] (float amplitude, int numBlocks)
    {
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, amplitude * std::sin (0.13f * (float) i));

            process (buffer);

            for (int i = 0; i < 512; ++i)
            {
                const auto mono = (buffer.getSample (0, i) + buffer.getSample (1, i)) / 2.0f;
                expected.pushAnalyserSample (mono);
                wrongCount.pushAnalyserSample (mono);
            }
        }
    };

    const auto analyse = [] (SpectrumAnalyser& analyser, int ticks)
    {
        // Analysing with a tick count and then clearing the ready flag imitates what the editor
        // does on the tick that picks the block up.
        analyser.computeSpectrum (ticks, 48000);
        analyser.analyserBlockReady = false;
    };

    const auto expectShown = [&] (const float* levels)
    {
        for (int i = 0; i < orvane::SpectrumAnalyser::numLevels; ++i)
        {
            // Levels at or below 0.001 are drawn at the floor −0.2. Each point appears in the line
            // and as the top of a fill pair whose bottom stays at −0.2, and x is spaced evenly as
            // i / 329.
            const auto level = levels[i] <= 0.001f ? -0.2f : levels[i];
            ASSERT_EQ (access->meterVertices()[i][1], level) << "point " << i;
            ASSERT_EQ (access->meterFillVertices()[2 * i][1], level) << "point " << i;
            ASSERT_EQ (access->meterFillVertices()[2 * i + 1][1], -0.2f) << "point " << i;
            ASSERT_FLOAT_EQ (access->meterVertices()[i][0], (float) i / 329.0f) << "point " << i;
        }
    };

    // The first block after opening, four ticks in: analysed with five ticks. The first
    // sample after a full block hands it over.
    tick (4);
    // Two loud blocks are followed by a silent one, whose first sample hands over the loud data.
    // The ready flag is then raised in both the processor and the reference.
    feed (0.5f, 2);
    feed (0.0f, 1);
    ASSERT_TRUE (processor.analyser.analyserBlockReady.load());
    ASSERT_TRUE (expected.analyserBlockReady.load());

    tick();
    EXPECT_FALSE (processor.analyser.analyserBlockReady.load()) << "the block must be given back";
    // Picking the block up resets the count to 0. The four ticks before plus this one give the 5
    // passed below.
    EXPECT_EQ (access->ticksSinceSpectrum(), 0);
    analyse (expected, 5);
    analyse (wrongCount, 5);
    expectShown (expected.getSpectrumLevels());

    // The next block, three ticks later: silence, so the falling peaks show.
    tick (2);
    // After two more ticks, the next tick makes three since the last block, which is the count the
    // editor should pass on. The wrong count is given four.
    feed (0.0f, 2);
    ASSERT_TRUE (processor.analyser.analyserBlockReady.load());

    tick();
    analyse (expected, 3);
    analyse (wrongCount, 4);
    // If both counts produced the same levels, the comparison that follows would prove nothing
    // about the count.
    ASSERT_FALSE (std::equal (expected.getSpectrumLevels(), expected.getSpectrumLevels() + orvane::SpectrumAnalyser::numLevels, wrongCount.getSpectrumLevels()))
        << "the case should depend on the tick count";
    expectShown (expected.getSpectrumLevels());

    // No audio: ten ticks without change, then each point sinks by 5 % or hides.
    float shown[orvane::SpectrumAnalyser::numLevels];

    for (int i = 0; i < orvane::SpectrumAnalyser::numLevels; ++i)
        shown[i] = access->meterVertices()[i][1];

    // For ten ticks without a new block, the drawn points hold still.
    tick (10);

    for (int i = 0; i < orvane::SpectrumAnalyser::numLevels; ++i)
        ASSERT_EQ (access->meterVertices()[i][1], shown[i]) << "point " << i;

    for (int t = 0; t < 3; ++t)
    {
        tick();

        for (int i = 0; i < orvane::SpectrumAnalyser::numLevels; ++i)
        {
            // From the eleventh tick each point is multiplied by 0.95, and a point at or below
            // 0.001 drops to the floor −0.2.
            shown[i] = shown[i] > 0.001f ? shown[i] * 0.95f : -0.2f;
            ASSERT_EQ (access->meterVertices()[i][1], shown[i]) << "point " << i << " after " << 11 + t << " ticks";
            ASSERT_EQ (access->meterFillVertices()[2 * i][1], shown[i]) << "point " << i;
            ASSERT_EQ (access->meterFillVertices()[2 * i + 1][1], -0.2f) << "point " << i;
        }
    }
}

} // namespace
} // namespace orvane::test
