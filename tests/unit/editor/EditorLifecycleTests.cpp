// Unit tests of the editor's construction and teardown: the view it starts from, the
// flags it sets on the processor, and what closing it leaves behind.

#include "EditorFixture.h"

namespace orvane::test
{
namespace
{

class EditorLifecycle : public EditorFixture
{
protected:
    // Compares two views field by field (every slot's type, amount and element values, each
    // crossover, each band gain, then wet), so one call reports every mismatch rather than
    // stopping at the first.
    void expectViewsEqual (const PresetView& a, const PresetView& b)
    {
        // Slots are indexed flat as band * numSlots + slot, the same order the tests below use
        // when they set parameters.
        for (int i = 0; i < numBands * numSlots; ++i)
        {
            SCOPED_TRACE (testing::Message() << "slot " << i);
            EXPECT_EQ (a.modules[i].moduleType, b.modules[i].moduleType);
            EXPECT_EQ (a.modules[i].moduleValue, b.modules[i].moduleValue);
            EXPECT_EQ (a.modules[i].elementValues, b.modules[i].elementValues);
        }

        for (int k = 0; k < numCrossovers; ++k)
            EXPECT_EQ (a.crossovers[k], b.crossovers[k]) << "crossover " << k;

        for (int band = 0; band < numBands; ++band)
            EXPECT_EQ (a.bandGains[band], b.bandGains[band]) << "band " << band;

        EXPECT_EQ (a.wet, b.wet);
    }

    // Feeds numBlocks stereo blocks of 512 samples to the processor, so prepare must have been
    // called first; the sine's phase runs on across blocks because its index is block * 512 + i
    // (block 1, sample 0 uses 0.13 * 512 = 66.56).
    void processSine (int numBlocks)
    {
        // One buffer is reused: every sample is rewritten before each block, so the processed
        // output of one block never reaches the next.
        juce::AudioBuffer<float> buffer (2, 512);

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin (0.13f * (float) (block * 512 + i)));

            process (buffer);
        }
    }
};

//==============================================================================
TEST_F (EditorLifecycle, CrossoversAreKeptAsReportedAndShownInOrder)
{
    // raw holds the values written to the three crossover parameters; shown holds what the view
    // should clamp them to.
    struct Case
    {
        float raw[3];
        float shown[3];
    };

    // The cases keep a 0.02 gap and ends at 0.02 and 0.98: 0.5, 0.3 lifts the second to 0.52; 0.9,
    // 0.5, 0.75 pushes the upper two to 0.92 and 0.94; 0.01, 0.01, 0.99 becomes 0.02, 0.04, 0.98.
    // The last case is already in order and stays unchanged.
    const Case cases[] {
        { { 0.5f, 0.3f, 0.9f },    { 0.5f, 0.52f, 0.9f } },
        { { 0.9f, 0.5f, 0.75f },   { 0.9f, 0.92f, 0.94f } },
        { { 0.01f, 0.01f, 0.99f }, { 0.02f, 0.04f, 0.98f } },
        { { 0.25f, 0.5f, 0.75f },  { 0.25f, 0.5f, 0.75f } }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "raw " << c.raw[0] << ", " << c.raw[1] << ", " << c.raw[2]);

        // Crossover parameter ids count from 1, while the raw arrays count from 0.
        for (int n = 1; n <= numCrossovers; ++n)
            set (ParameterIds::crossover (n), c.raw[n - 1]);

        // A fresh editor is opened for each case and closed at its end, so each case's values are
        // read at construction.
        openEditor();

        for (int k = 0; k < numCrossovers; ++k)
        {
            // Raw values must come back exactly as set; the clamped view is only compared within a
            // tolerance because the 0.02 steps are float sums.
            EXPECT_EQ (access->rawCrossovers()[k], c.raw[k]) << "raw " << k;
            EXPECT_NEAR (access->currentView().crossovers[k], c.shown[k], 1.0e-6f) << "clamped " << k;
            EXPECT_EQ (access->shownCrossovers()[k], access->currentView().crossovers[k]) << "shown " << k;
        }

        closeEditor();
    }
}

TEST_F (EditorLifecycle, ABandWhoseGainIsAtTheBottomOpensShownMuted)
{
    struct Case
    {
        float gain;
        bool muteSwitch;
        bool shownMuted;
    };

    // A gain of 0.01 or less shows as muted with the switch off, while 0.0101 does not; with the
    // switch on, even a gain of 0.5 shows as muted.
    const Case cases[] {
        { 0.01f, false, true }, { 0.0f, false, true }, { 0.0101f, false, false },
        { 0.5f, true, true }, { 0.5f, false, false }, { 0.005f, true, true }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "gain " << c.gain << ", mute switch " << c.muteSwitch);
        // The switch first: turning it off would bring a gain at the bottom back to unity.
        set (ParameterIds::mute (2), c.muteSwitch ? 1.0f : 0.0f);
        set (ParameterIds::gain (2), c.gain);
        openEditor();

        // The shown mute and the mute switch are read separately, and the gain is shown as set
        // even when the band shows as muted.
        EXPECT_EQ (access->bandViews()[2].muted, c.shownMuted);
        EXPECT_EQ (access->bandMuteSwitches()[2], c.muteSwitch);
        EXPECT_FLOAT_EQ (access->currentView().bandGains[2], c.gain);

        closeEditor();
    }
}

TEST_F (EditorLifecycle, EverySlotOpensWithTwoElementValuesPerSpriteAllAtItsAmount)
{
    // Slot i holds type i + 1, so all sixteen module types are on screen at once.
    constexpr size_t expectedCounts[numModuleTypes] { 0, 2, 2, 2, 2, 2, 2, 2, 4, 4, 2, 2, 4, 2, 2, 6, 2 };

    for (int i = 0; i < numBands * numSlots; ++i)
    {
        // band is i / numSlots and slot is i % numSlots; with four slots, i = 6 is band 1, slot 2,
        // with amount 0.35 and type 7.
        set (ParameterIds::moduleValue (i / numSlots, i % numSlots), 0.05f * (float) (i + 1));
        set (ParameterIds::moduleType (i / numSlots, i % numSlots), (float) (i + 1));
    }

    openEditor();

    for (int i = 0; i < numBands * numSlots; ++i)
    {
        const auto& slotView = access->currentView().modules[i];
        SCOPED_TRACE (testing::Message() << "slot " << i << ", type " << i + 1);
        EXPECT_EQ (slotView.moduleType, i + 1);
        EXPECT_FLOAT_EQ (slotView.moduleValue, 0.05f * (float) (i + 1));
        // expectedCounts is indexed by type, so its entry 0 for None is only checked by the
        // reopening at the end.
        EXPECT_EQ (slotView.elementValues.size(), expectedCounts[i + 1]);

        for (auto v : slotView.elementValues)
            EXPECT_EQ (v, slotView.moduleValue);
    }

    closeEditor();
    // Changed while closed, so only the next construction can pick it up; modules[15] is band 3,
    // slot 3.
    set (ParameterIds::moduleType (3, 3), 0.0f);
    openEditor();
    EXPECT_EQ (access->currentView().modules[15].moduleType, 0);
    EXPECT_TRUE (access->currentView().modules[15].elementValues.empty()) << "a None slot has no sprites";
}

TEST_F (EditorLifecycle, LiveSwitchesAreReadWhenTheEditorOpens)
{
    // Every switch is set before the editor exists: oversampling is off and A/B is on the second
    // setting.
    set (ParameterIds::mute (0), 1.0f);
    set (ParameterIds::solo (1), 1.0f);
    set (ParameterIds::bypass (3), 1.0f);
    set (ParameterIds::oversamplingId, 0.0f);
    set (ParameterIds::abId, 1.0f);
    openEditor();

    const bool muted[] { true, false, false, false }, soloed[] { false, true, false, false }, bypassed[] { false, false, false, true };

    for (int b = 0; b < numBands; ++b)
    {
        EXPECT_EQ (access->bandViews()[b].muted, muted[b]) << "band " << b;
        EXPECT_EQ (access->bandMuteSwitches()[b], muted[b]) << "band " << b;
        EXPECT_EQ (access->bandViews()[b].soloed, soloed[b]) << "band " << b;
        EXPECT_EQ (access->bandViews()[b].bypassed, bypassed[b]) << "band " << b;
    }

    EXPECT_FALSE (access->oversamplingSwitch());
    EXPECT_TRUE (access->abSwitch());
}

TEST_F (EditorLifecycle, BothViewsHoldTheSameValuesAfterConstruction)
{
    set (ParameterIds::moduleType (0, 1), (float) ModuleType::lowPass);
    set (ParameterIds::moduleValue (0, 1), 0.8f);
    set (ParameterIds::moduleType (2, 3), (float) ModuleType::bitCrush);
    set (ParameterIds::moduleValue (2, 3), 0.3f);
    set (ParameterIds::crossover (2), 0.2f);
    set (ParameterIds::gain (3), 0.7f);
    set (ParameterIds::wetId, 0.4f);
    openEditor();

    // Right after construction the view being faded from and the current view must match, and both
    // fade values are zero, so no cross-fade runs.
    expectViewsEqual (access->fadeFromView(), access->currentView());
    // The low-pass slot at band 0, slot 1 opens with six element values.
    EXPECT_EQ (access->currentView().modules[1].elementValues.size(), 6u);
    EXPECT_EQ (access->presetFade(), 0.0f);
    EXPECT_EQ (access->presetFadeEased(), 0.0f);
}

TEST_F (EditorLifecycle, APresetSwitchWhileClosedStartsNoCrossFade)
{
    processor.programs[2].wet = 0.3f;
    processor.setCurrentProgram (2);
    // The rest of the test needs the raised flag, so it stops here if the flag is not set.
    ASSERT_TRUE (processor.presetSwitched.load()) << "the program change should have raised the flag";

    openEditor();
    // Construction consumes the flag, so the first tick finds no preset switch to fade from.
    EXPECT_FALSE (processor.presetSwitched.load());
    EXPECT_FLOAT_EQ (access->currentView().wet, 0.3f);

    // After one tick the fade is still zero, and the from-view already holds the new program's
    // wet.
    tick();
    EXPECT_EQ (access->presetFade(), 0.0f);
    EXPECT_FLOAT_EQ (access->fadeFromView().wet, 0.3f);
}

TEST_F (EditorLifecycle, FixedSizeOpaqueWindowWithTheSpectrumHidden)
{
    openEditor();

    EXPECT_EQ (editor->getWidth(), 478);
    EXPECT_EQ (editor->getHeight(), 582);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_TRUE (editor->isOpaque());
    // The offset is normalised by the window height: 21 px of 582.
    EXPECT_FLOAT_EQ (access->verticalOffset(), 21.0f / 582.0f);
    EXPECT_EQ (access->displayScale(), 1.0f) << "only Windows sharpens sprites by the display's DPI";
    EXPECT_EQ (access->hoverCode(), -1);
    EXPECT_TRUE (access->mouseOutside());
    EXPECT_EQ (access->logoAnimation(), -1.0f);
    EXPECT_EQ (access->lidClosure(), 1.0f);

    // The fill holds two vertices per level point, both at that point's x, and every vertex starts
    // at y -0.2, which is where the spectrum is hidden.
    const auto& fill = access->meterFillVertices();
    const auto& line = access->meterVertices();
    constexpr int lastPoint = orvane::SpectrumAnalyser::numLevels - 1;
    EXPECT_EQ (line[0][0], 0.0f);
    EXPECT_EQ (line[lastPoint][0], 1.0f);

    for (int i = 0; i <= lastPoint; ++i)
    {
        SCOPED_TRACE (testing::Message() << "point " << i);
        // Points spread evenly from x 0 to 1, point i at i / lastPoint.
        EXPECT_FLOAT_EQ (line[i][0], (float) i / (float) lastPoint);
        EXPECT_EQ (fill[2 * i][0], line[i][0]);
        EXPECT_EQ (fill[2 * i + 1][0], line[i][0]);
        EXPECT_EQ (line[i][1], -0.2f);
        EXPECT_EQ (fill[2 * i][1], -0.2f);
        EXPECT_EQ (fill[2 * i + 1][1], -0.2f);
    }
}

TEST_F (EditorLifecycle, TheTimerRunsEvery33MillisecondsFromConstruction)
{
    // The editor is created through the processor rather than the fixture, and unique_ptr deletes
    // it at the end; the cast only succeeds if the editor is itself a juce::Timer.
    std::unique_ptr<juce::AudioProcessorEditor> opened (processor.createEditorIfNeeded());
    auto* timer = dynamic_cast<juce::Timer*> (opened.get());
    ASSERT_NE (timer, nullptr);
    EXPECT_TRUE (timer->isTimerRunning());
    EXPECT_EQ (timer->getTimerInterval(), 33);
}

//==============================================================================
TEST_F (EditorLifecycle, EditorOpenIsSetOnlyWhileTheEditorExists)
{
    // juce::Component's destructor notifies listeners after the derived editor's destructor has
    // finished, so the flag read here shows whether the editor's own destructor cleared it.
    struct DeletionWatcher : juce::ComponentListener
    {
        explicit DeletionWatcher (OrvaneAudioProcessor& p) : processor (p) {}

        void componentBeingDeleted (juce::Component&) override
        {
            called = true;
            editorOpenDuringBaseTeardown = processor.editorOpen.load();
        }

        OrvaneAudioProcessor& processor;
        // The recorded flag starts true, so a listener that is never called cannot pass the flag
        // check, and called also catches that case.
        bool called = false, editorOpenDuringBaseTeardown = true;
    };

    EXPECT_FALSE (processor.editorOpen.load());

    openEditor();
    EXPECT_TRUE (processor.editorOpen.load());

    DeletionWatcher watcher (processor);
    editor->addComponentListener (&watcher);
    closeEditor();

    EXPECT_TRUE (watcher.called);
    EXPECT_FALSE (watcher.editorOpenDuringBaseTeardown) << "the flag must be cleared by the editor's own destructor";
    EXPECT_FALSE (processor.editorOpen.load());
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST_F (EditorLifecycle, TheAnalyserIsFedOnlyWhileTheEditorIsOpen)
{
    // 48 kHz, 512-sample blocks and two channels, matching the buffers processSine builds.
    prepare (48000.0, 512, 2);

    processSine (4);
    EXPECT_FALSE (processor.analyser.analyserBlockReady.load()) << "fed with no editor open";

    openEditor();
    processSine (3);
    EXPECT_TRUE (processor.analyser.analyserBlockReady.load()) << "1025 samples with the editor open should hand a block over";

    closeEditor();
    // With no editor left to take the block, the flag is cleared by hand, so the next check only
    // sees handovers made after closing.
    processor.analyser.analyserBlockReady.store (false);
    processSine (4);
    EXPECT_FALSE (processor.analyser.analyserBlockReady.load()) << "fed after the editor closed";
}

//==============================================================================
TEST_F (EditorLifecycle, ReopeningFollowsCrossoversThatWentOutOfOrderWhileClosed)
{
    // A first open and close leaves the program with a closed editor before the out-of-order value
    // arrives.
    openEditor();
    closeEditor();

    // Closed: the program keeps only the clamped crossovers (0.9, 0.92, 0.94).
    set (ParameterIds::crossover (1), 0.9f);
    openEditor();

    EXPECT_FLOAT_EQ (access->rawCrossovers()[0], 0.9f);
    EXPECT_FLOAT_EQ (access->rawCrossovers()[1], 0.5f);
    EXPECT_FLOAT_EQ (access->rawCrossovers()[2], 0.75f);

    // Back into order: editor and engine must land on the same crossovers.
    set (ParameterIds::crossover (1), 0.25f);

    // The engine's active preset is presets[1] when the A/B switch is on and presets[0] otherwise.
    const auto& active = processor.presets[processor.liveState.ab.load() ? 1 : 0];

    for (int k = 0; k < numCrossovers; ++k)
    {
        EXPECT_FLOAT_EQ (access->rawCrossovers()[k], processor.rawCrossovers[k].load()) << "raw " << k;
        EXPECT_FLOAT_EQ (access->currentView().crossovers[k], active.crossovers[k].load()) << "crossover " << k;
        EXPECT_FLOAT_EQ (access->shownCrossovers()[k], active.crossovers[k].load()) << "shown " << k;
    }

    // Once crossover 1 is back at 0.25, the raw 0.5 is in order again and is shown unclamped.
    EXPECT_FLOAT_EQ (access->currentView().crossovers[1], 0.5f);
}

TEST_F (EditorLifecycle, AProgramCopyThatDisagreesWithTheParametersIsNotShown)
{
    set (ParameterIds::wetId, 0.6f);
    set (ParameterIds::moduleType (1, 2), (float) ModuleType::pan);
    set (ParameterIds::moduleValue (1, 2), 0.4f);

    // A program copy from a restored state can hold anything, ids far outside 0..16 included.
    Preset program;
    // Only wet, band gains, module types and module amounts are stored in the program copy; the
    // parameters set above disagree with each of them.
    store (program.wet, 0.1f);

    for (int b = 0; b < numBands; ++b)
    {
        store (program.bandGains[b], 0.9f);

        for (int m = 0; m < numSlots; ++m)
        {
            // Slots alternate between 99 and -1 by the parity of band plus slot, so both
            // out-of-range kinds are present.
            store (program.moduleTypes[b][m], (b + m) % 2 == 0 ? 99 : -1);
            store (program.moduleValues[b][m], 0.9f);
        }
    }

    // Built directly from the program copy; the timer is stopped so that only the three explicit
    // ticks advance the editor.
    OrvaneAudioProcessorEditor direct (processor, program);
    EditorTestAccess directAccess (direct);
    directAccess.stopTimer();
    directAccess.tick (3);

    // Wet comes from the parameter (0.6), not the copy's 0.1, and band 0's gain shows 0.5 rather
    // than the copy's 0.9.
    EXPECT_FLOAT_EQ (directAccess.currentView().wet, 0.6f);
    EXPECT_FLOAT_EQ (directAccess.currentView().bandGains[0], 0.5f);

    for (int i = 0; i < numBands * numSlots; ++i)
    {
        const auto& slotView = directAccess.currentView().modules[i];
        // Slot 6 is band 1, slot 2, where pan was set; every other slot shows None with no element
        // values, whatever id the copy holds.
        const auto expectedType = i == 6 ? (int) ModuleType::pan : 0;
        EXPECT_EQ (slotView.moduleType, expectedType) << "slot " << i;
        EXPECT_EQ (slotView.elementValues.size(), i == 6 ? 2u : 0u) << "slot " << i;
    }
}

} // namespace
} // namespace orvane::test
