/*
 * Tests how parameter changes become stored and live state: crossover clamping, how mute and solo
 * set band activity, which of program or preset stores each value, rejection of non-finite or
 * out-of-range input, and how a module type change drives the band fade. Changes go in through the
 * fixture's set helper or straight through parameterChanged. The engine takes pending values only
 * when applyPendingChanges runs, so tests that check live ramps or fades call it after setting
 * values. The TypeChanges tests also process audio blocks, because only processing moves a fade
 * forward.
 */
#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

//==============================================================================
TEST (ClampCrossovers, KeepsThePositionsInOrderAndInRange)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        float raw[3];
        float expected[3];
    };

    // Each case gives raw positions and the positions clampCrossovers must produce: each lies in
    // [0.02, 0.98], at least 0.02 above the one before and with room left for the ones after. For
    // { 0.1, 0.9, 0.2 } the third is raised to 0.9 + 0.02 = 0.92. For { 1, 0, 0 } the first is
    // capped at 0.94 so the others fit at 0.96 and 0.98. A NaN takes the lowest spot allowed, so {
    // 0.5, nan, 0.6 } gives 0.52 in the middle.
    const Case cases[] = {
        { { 0.25f, 0.5f, 0.75f },  { 0.25f, 0.5f, 0.75f } },
        { { 0.0f, 0.0f, 0.0f },    { 0.02f, 0.04f, 0.06f } },
        { { 0.99f, 0.99f, 0.99f }, { 0.94f, 0.96f, 0.98f } },
        { { 0.1f, 0.9f, 0.2f },    { 0.1f, 0.9f, 0.92f } },
        { { 0.9f, 0.5f, 0.75f },   { 0.9f, 0.92f, 0.94f } },
        { { 1.0f, 0.0f, 0.0f },    { 0.94f, 0.96f, 0.98f } },
        { { nan, nan, nan },       { 0.02f, 0.04f, 0.06f } },
        { { 0.5f, nan, 0.6f },     { 0.5f, 0.52f, 0.6f } },
        { { -5.0f, 7.0f, -1.0f },  { 0.02f, 0.96f, 0.98f } },
    };

    for (const auto& c : cases)
    {
        float clamped[3];
        // clampCrossovers is static and writes into a caller's array, so no prepared processor is
        // needed here.
        OrvaneAudioProcessor::clampCrossovers (c.raw, clamped);

        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR (clamped[i], c.expected[i], 1.0e-6f) << c.raw[0] << ' ' << c.raw[1] << ' ' << c.raw[2] << " [" << i << ']';
    }
}

TEST (ClampCrossovers, AnyInputGivesOrderedPositionsTwoHundredthsApart)
{
    // A fixed seed makes the 5000 trials the same on every run.
    juce::Random random (1234);
    // About one value in eight comes from these special values. The rest lie in [-0.2, 1.2), so
    // many fall outside the legal range.
    const float specials[] = { 0.0f, 1.0f, -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

    for (int trial = 0; trial < 5000; ++trial)
    {
        float raw[3];

        for (auto& r : raw)
            r = random.nextInt (8) == 0 ? specials[random.nextInt ((int) std::size (specials))]
                                        : random.nextFloat() * 1.4f - 0.2f;

        float c[3];
        OrvaneAudioProcessor::clampCrossovers (raw, c);

        EXPECT_GE (c[0], 0.02f);
        EXPECT_LE (c[2], 0.98f);
        // The 1e-6 slack allows for float rounding when 0.02 is added to a position.
        EXPECT_GE (c[1] - c[0], 0.02f - 1.0e-6f);
        EXPECT_GE (c[2] - c[1], 0.02f - 1.0e-6f);
    }
}

//==============================================================================
using ParameterHandling = ProcessorFixture;

TEST_F (ParameterHandling, MuteAndSoloDecideWhichBandsAreHeard)
{
    struct Case
    {
        bool muted[4];
        bool soloed[4];
        bool active[4];
    };

    // With no band soloed, mute alone decides. Once any band is soloed, only soloed bands are
    // active, whether or not they are muted. The last case shows that soloing all four bands
    // leaves every band active.
    const Case cases[] = {
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } },
        { { 1, 0, 1, 0 }, { 0, 0, 0, 0 }, { 0, 1, 0, 1 } },
        { { 0, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 1, 0, 0 } },
        { { 1, 0, 0, 0 }, { 1, 0, 1, 0 }, { 1, 0, 1, 0 } },   // solo overrides mute
        { { 1, 1, 1, 1 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { { 1, 1, 1, 1 }, { 0, 0, 0, 1 }, { 0, 0, 0, 1 } },
        { { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
    };

    // Each case writes mute and solo for every band, so earlier cases leave nothing behind.
    prepare();

    for (const auto& c : cases)
    {
        for (int b = 0; b < numBands; ++b)
        {
            set (ParameterIds::mute (b), c.muted[b] ? 1.0f : 0.0f);
            set (ParameterIds::solo (b), c.soloed[b] ? 1.0f : 0.0f);
        }

        engine.applyPendingChanges();

        for (int b = 0; b < numBands; ++b)
            EXPECT_EQ (processor.liveState.bands[b].activeRamp.getTargetValue(), c.active[b] ? 1.0f : 0.0f) << "band " << b;
    }
}

TEST_F (ParameterHandling, UnmutingABandWithItsGainAtTheBottomBringsTheGainBack)
{
    struct Case
    {
        float gain;
        float expectedAfterUnmute;
    };

    // On unmute, a gain below 0.02 comes back as 0.5 and one at or above 0.02 is kept. For
    // example, 0.01 becomes 0.5 while 0.02 stays.
    const Case cases[] = { { 0.0f, 0.5f }, { 0.01f, 0.5f }, { 0.02f, 0.02f }, { 0.8f, 0.8f } };

    for (const auto& c : cases)
    {
        set ("b2gain", c.gain);
        set ("b2mute", 1.0f);
        EXPECT_FLOAT_EQ (plain ("b2gain"), c.gain) << "muting leaves the gain alone";

        set ("b2mute", 0.0f);
        EXPECT_FLOAT_EQ (plain ("b2gain"), c.expectedAfterUnmute) << c.gain;
        // The restored gain must reach the program storage and the engine's pending value, not
        // only the parameter.
        EXPECT_FLOAT_EQ (load (processor.programs[0].bandGains[2]), c.expectedAfterUnmute);
        EXPECT_FLOAT_EQ (engine.pendingValue (ParameterIds::gainIndex (2)), c.expectedAfterUnmute);
    }
}

TEST_F (ParameterHandling, ValuesGoIntoTheCurrentProgramAndTypesAndCrossoversIntoTheActivePreset)
{
    set ("b1m2val", 0.6f);
    set ("b1m2id", 9.0f);
    set ("b3gain", 0.7f);
    set ("wet", 0.4f);

    const auto& program = processor.programs[0];
    // Values and band gains land in programs[0]. The module type is stored in programs[0] and also
    // in the active preset, presets[0].
    EXPECT_FLOAT_EQ (load (program.moduleValues[1][2]), 0.6f);
    EXPECT_EQ (load (program.moduleTypes[1][2]), 9);
    EXPECT_FLOAT_EQ (load (program.bandGains[3]), 0.7f);
    EXPECT_FLOAT_EQ (load (program.wet), 0.4f);
    EXPECT_EQ (load (processor.presets[0].moduleTypes[1][2]), 9);
    // Another preset keeps its type of 0, so only the active preset is written.
    EXPECT_EQ (load (processor.presets[1].moduleTypes[1][2]), 0);

    // Switches are stored in no preset and no program.
    set ("b0bypass", 1.0f);
    EXPECT_TRUE (processor.liveState.bands[0].bypassed.load());
    set ("oversampling", 0.0f);
    EXPECT_FALSE (processor.liveState.oversampling.load());
}

TEST_F (ParameterHandling, CrossoverChangesStoreClampedPositionsButKeepTheRawOnes)
{
    // Moving the first crossover to 0.9 pushes the other two up to 0.92 and 0.94 in the stored
    // positions.
    set ("b1cross", 0.9f);

    const float expected[] = { 0.9f, 0.92f, 0.94f };

    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR (load (processor.presets[0].crossovers[c]), expected[c], 1.0e-6f);
        EXPECT_NEAR (load (processor.programs[0].crossovers[c]), expected[c], 1.0e-6f);
    }

    // The raw values of the other crossovers keep their defaults of 0.5 and 0.75. That is why
    // moving the first one back to 0.25 brings the stored layout back to 0.25, 0.5 and 0.75.
    EXPECT_FLOAT_EQ (load (processor.rawCrossovers[1]), 0.5f);
    EXPECT_FLOAT_EQ (plain ("b2cross"), 0.5f);
    EXPECT_FLOAT_EQ (plain ("b3cross"), 0.75f);

    set ("b1cross", 0.25f);
    EXPECT_FLOAT_EQ (load (processor.presets[0].crossovers[0]), 0.25f);
    EXPECT_FLOAT_EQ (load (processor.presets[0].crossovers[1]), 0.5f);
    EXPECT_FLOAT_EQ (load (processor.presets[0].crossovers[2]), 0.75f);
}

TEST_F (ParameterHandling, NonFiniteOrOutOfRangeValuesNeverReachTheEngine)
{
    prepare();
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // These valid values are applied first, so they must still be in place after the bad ones
    // below.
    set ("b0m0val", 0.3f);
    set ("b0m0id", 2.0f);
    set ("b1cross", 0.3f);
    engine.applyPendingChanges();

    for (const auto bad : { nan, inf, -inf })
    {
        processor.parameterChanged ("b0m0val", bad);
        processor.parameterChanged ("b0m0id", bad);
        processor.parameterChanged ("b1cross", bad);
        processor.parameterChanged ("wet", bad);
    }

    // Type ids 17 and -1 lie outside the accepted range and must be dropped like the non-finite
    // values.
    processor.parameterChanged ("b0m0id", 17.0f);
    processor.parameterChanged ("b0m0id", -1.0f);

    EXPECT_FALSE (engine.isPending (ParameterIds::moduleValueIndex (0, 0)));
    EXPECT_FALSE (engine.isPending (ParameterIds::moduleTypeIndex (0, 0)));
    EXPECT_FLOAT_EQ (load (processor.programs[0].moduleValues[0][0]), 0.3f);
    EXPECT_EQ (load (processor.presets[0].moduleTypes[0][0]), 2);
    EXPECT_FLOAT_EQ (load (processor.rawCrossovers[0]), 0.3f);
    // wet was never set to a valid value in this test, so it must keep its stored 1.0.
    EXPECT_FLOAT_EQ (load (processor.programs[0].wet), 1.0f);

    // Unknown ids do nothing at all.
    processor.parameterChanged ("b0cross", 0.5f);
    processor.parameterChanged ("Bypass", 1.0f);
}

TEST_F (ParameterHandling, ChangesBetweenBlocksMergeIntoTheLastValue)
{
    prepare();
    // The test follows the value ramp of band 1, slot 3.
    auto& ramp = processor.liveState.bands[1].moduleValueRamps[3];

    set ("b1m3val", 0.2f);
    set ("b1m3val", 0.4f);
    set ("b1m3val", 0.9f);
    EXPECT_FLOAT_EQ (load (processor.programs[0].moduleValues[1][3]), 0.9f);
    // Three sets in a row only overwrite the pending value. The ramp has not moved yet.
    EXPECT_FLOAT_EQ (ramp.getTargetValue(), 0.0f) << "the engine has not taken anything yet";

    engine.applyPendingChanges();
    EXPECT_FLOAT_EQ (ramp.getTargetValue(), 0.9f);
    // Applying the change starts a glide toward 0.9 rather than a jump.
    EXPECT_TRUE (ramp.isSmoothing());
    EXPECT_FALSE (engine.isPending (ParameterIds::moduleValueIndex (1, 3)));
}

//==============================================================================
/** Type changes are judged after the engine has settled, so that the band's
    initial fade-in after preparation is over. */
class TypeChanges : public ProcessorFixture
{
protected:
    // One silent block after prepare finishes the band's fade-in, so any restart seen later comes
    // from a type change.
    void SetUp() override
    {
        prepare();
        processSilence (1);
        ASSERT_GE (engine.bandFade (2), 1.0f);
    }

    // The change is applied at once, with no audio processed in between.
    void changeType (int type)
    {
        set ("b2m1id", (float) type);
        engine.applyPendingChanges();
    }
};

TEST_F (TypeChanges, RestartTheBandFadeOnlyWhenAModuleIsReplaced)
{
    struct Case
    {
        int from, to;
        bool fadeRestarts;
    };

    const Case cases[] = {
        { 0, 6, false },   // nothing was there to click
        { 1, 6, true },
        { 6, 0, true },
        { 15, 16, true },
    };

    // Each case first settles on the from type with one silent block, so the fade is complete
    // before the switch.
    for (const auto& c : cases)
    {
        changeType (c.from);
        processSilence (1);
        ASSERT_GE (engine.bandFade (2), 1.0f);

        changeType (c.to);
        // A fade below 0.999 right after the switch means it restarted.
        EXPECT_EQ (engine.bandFade (2) < 0.999f, c.fadeRestarts) << c.from << " -> " << c.to;
        EXPECT_EQ (processor.liveState.bands[2].slotTypes[1], c.to);
        EXPECT_GE (engine.bandFade (1), 1.0f) << "other bands keep playing";
    }
}

TEST_F (TypeChanges, ASecondChangeDuringAFadeDoesNotRestartIt)
{
    changeType (1);
    processSilence (1);
    changeType (2);
    // A fade just restarted reads exactly 0.
    ASSERT_EQ (engine.bandFade (2), 0.0f);

    // A 10-sample block moves the fade partway without finishing it.
    juce::AudioBuffer<float> shortBlock (2, 10);
    shortBlock.clear();
    process (shortBlock);
    const auto progress = engine.bandFade (2);
    ASSERT_GT (progress, 0.0f);

    changeType (3);
    // The fade is unchanged, so the third type change left the running fade alone.
    EXPECT_EQ (engine.bandFade (2), progress);
}

TEST_F (TypeChanges, UndoneBeforeTheNextBlockChangesNothing)
{
    changeType (3);
    processSilence (1);

    set ("b2m1val", 0.8f);
    engine.applyPendingChanges();
    ASSERT_TRUE (processor.liveState.bands[2].moduleValueRamps[1].isSmoothing());

    // Going 3, then 5, then back to 3 before any block is applied as no change. The fade does not
    // restart and the value ramp keeps gliding.
    set ("b2m1id", 5.0f);
    set ("b2m1id", 3.0f);
    engine.applyPendingChanges();

    EXPECT_GE (engine.bandFade (2), 1.0f);
    EXPECT_TRUE (processor.liveState.bands[2].moduleValueRamps[1].isSmoothing()) << "no snap";
    EXPECT_EQ (load (processor.presets[0].moduleTypes[2][1]), 3);
    EXPECT_EQ (load (processor.programs[0].moduleTypes[2][1]), 3);
}

TEST_F (TypeChanges, SnapTheSlotAmountToItsTarget)
{
    changeType (1);
    set ("b2m1val", 0.8f);
    engine.applyPendingChanges();
    ASSERT_TRUE (processor.liveState.bands[2].moduleValueRamps[1].isSmoothing());

    // A replaced module snaps its value ramp to the target of 0.8, so the new module starts at the
    // set amount rather than mid-glide.
    changeType (7);
    const auto& ramp = processor.liveState.bands[2].moduleValueRamps[1];
    EXPECT_FALSE (ramp.isSmoothing());
    EXPECT_FLOAT_EQ (ramp.getCurrentValue(), 0.8f);
    EXPECT_FLOAT_EQ (load (processor.presets[0].moduleValues[2][1]), 0.8f);
}

TEST_F (TypeChanges, ResetTheStateOfTheModuleThatArrives)
{
    // Let a Sample Divide slot hold something, then leave and come back.
    set ("b2m1val", 0.9f);
    // Noise through type 10 leaves a non-zero hold counter that can be checked later.
    changeType (10);
    juce::AudioBuffer<float> noise (2, 512);
    juce::Random random (7);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            noise.setSample (ch, i, random.nextFloat() - 0.5f);

    process (noise);
    ASSERT_NE (engine.moduleSlots().getHoldCounter (2, 1), 0.0f);

    changeType (2);
    // Switching away to type 2 leaves type 10's held state untouched.
    EXPECT_NE (engine.moduleSlots().getHoldCounter (2, 1), 0.0f) << "leaving keeps the state";

    changeType (10);
    // Returning to type 10 clears its hold counter and the held sample on both channels.
    EXPECT_EQ (engine.moduleSlots().getHoldCounter (2, 1), 0.0f);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (engine.moduleSlots().getHeldSample (ch, 2, 1), 0.0f);
}

} // namespace
} // namespace orvane::test
