/*
 * Tests what a freshly built processor holds and how it answers the host. This covers default
 * values in both A/B presets and all 20 programs, and a resting live state with every band active.
 * It also covers fixed host answers, accepted bus layouts, editor creation, the Preset record's
 * copy behaviour, and the mapping from crossover position to frequency. expectDefaultValues checks
 * one Preset against the same defaults that the parameter table publishes.
 */
#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

void expectDefaultValues (const Preset& preset)
{
    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            EXPECT_EQ (load (preset.moduleValues[b][m]), 0.0f);
            EXPECT_EQ (load (preset.moduleTypes[b][m]), 0);
        }

        EXPECT_EQ (load (preset.bandGains[b]), 0.5f);
    }

    // Three crossovers for four bands, so they are checked by index outside the band loop.
    EXPECT_EQ (load (preset.crossovers[0]), 0.25f);
    EXPECT_EQ (load (preset.crossovers[1]), 0.5f);
    EXPECT_EQ (load (preset.crossovers[2]), 0.75f);
    EXPECT_EQ (load (preset.wet), 1.0f);
}

using ProcessorLifecycle = ProcessorFixture;

TEST_F (ProcessorLifecycle, FreshInstanceHoldsTheDefaultsEverywhere)
{
    expectDefaultValues (processor.presets[0]);
    expectDefaultValues (processor.presets[1]);
    EXPECT_TRUE (processor.presets[0].name.isEmpty());
    EXPECT_TRUE (processor.presets[1].name.isEmpty());

    for (int i = 0; i < OrvaneAudioProcessor::numPrograms; ++i)
    {
        expectDefaultValues (processor.programs[i]);
        // Default names count from 1: index 0 is Program 1.
        EXPECT_EQ (processor.getProgramName (i), "Program " + juce::String (i + 1));
    }

    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_FALSE (processor.presetSwitched.load());
    EXPECT_FALSE (processor.editorOpen.load());
}

TEST_F (ProcessorLifecycle, FreshLiveStateIsAtRestWithEveryBandActive)
{
    const auto& live = processor.liveState;

    for (const auto& band : live.bands)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            EXPECT_EQ (band.moduleValueRamps[m].getCurrentValue(), 0.0f);
            EXPECT_FALSE (band.moduleValueRamps[m].isSmoothing());
            EXPECT_EQ (band.slotTypes[m], 0);
        }

        EXPECT_EQ (band.gainRamp.getCurrentValue(), 0.5f);
        // Every band starts fully active and not bypassed, so activeRamp rests at 1 and bypassRamp
        // at 0.
        EXPECT_EQ (band.activeRamp.getCurrentValue(), 1.0f);
        EXPECT_EQ (band.bypassRamp.getCurrentValue(), 0.0f);
        EXPECT_EQ (band.activeGain, 1.0f);
        EXPECT_EQ (band.bypassMix, 0.0f);
        EXPECT_FALSE (band.muted.load());
        EXPECT_FALSE (band.soloed.load());
        EXPECT_FALSE (band.bypassed.load());
    }

    EXPECT_EQ (live.wetRamp.getCurrentValue(), 1.0f);
    EXPECT_TRUE (live.oversampling.load());
    EXPECT_FALSE (live.ab.load());
    EXPECT_FALSE (engine.dspPrepared());
    EXPECT_GT (processor.getLatencySamples(), 0) << "Quality is on and its latency is known before preparation";
    EXPECT_EQ (processor.getLatencySamples(), processor.getOversamplingLatency());
}

TEST_F (ProcessorLifecycle, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (processor.getName(), "Orvane");
    // Twenty programs, matching the indices 0 to 19 used in the program tests.
    EXPECT_EQ (processor.getNumPrograms(), 20);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST_F (ProcessorLifecycle, AcceptsOnlyEqualNonEmptyBusLayouts)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        Set input, output;
        bool supported;
    };

    // Accepted layouts need equal, non-disabled input and output sets. Quadraphonic and LCRS both
    // carry four channels yet are refused, so the sets themselves must match, not just their
    // channel counts.
    const Case cases[] = {
        { Set::stereo(),          Set::stereo(),          true },
        { Set::mono(),            Set::mono(),            true },
        { Set::create5point1(),   Set::create5point1(),   true },
        { Set::stereo(),          Set::mono(),            false },
        { Set::mono(),            Set::stereo(),          false },
        { Set::disabled(),        Set::stereo(),          false },
        { Set::stereo(),          Set::disabled(),        false },
        { Set::disabled(),        Set::disabled(),        false },
        { Set::quadraphonic(),    Set::createLCRS(),   false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }

    juce::AudioProcessor::BusesLayout noBuses;
    // A layout with no buses at all is refused too.
    EXPECT_FALSE (processor.isBusesLayoutSupported (noBuses));
}

TEST_F (ProcessorLifecycle, EditorGetsACopyOfTheCurrentProgramAndLeavesTheProcessorAlone)
{
    set ("b1m2val", 0.3f);
    processor.setCurrentProgram (4);
    set ("b0m0val", 0.7f);

    // Two rounds show that editorOpen is raised on creation and lowered on destruction every time,
    // not just the first.
    for (int round = 0; round < 2; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 478);
        EXPECT_EQ (editor->getHeight(), 582);
        EXPECT_TRUE (processor.editorOpen.load());
        editor.reset();
        EXPECT_FALSE (processor.editorOpen.load());
    }

    // Opening and closing the editor leaves the current program, its stored edit and its name as
    // they were.
    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_EQ (load (processor.programs[4].moduleValues[0][0]), 0.7f);
    EXPECT_EQ (processor.getProgramName (4), "Program 5");
}

TEST (PresetRecord, CopiesNameAndEveryValue)
{
    Preset source;
    source.name = "Drums";

    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            // Every slot gets a distinct value. For example, band 1 slot 2 gets 0.07 and type 7,
            // so a swapped index would show up.
            store (source.moduleValues[b][m], 0.01f * (float) (b * 4 + m + 1));
            store (source.moduleTypes[b][m], b * 4 + m + 1);
        }

        store (source.bandGains[b], 0.1f * (float) (b + 1));
    }

    for (int c = 0; c < numCrossovers; ++c)
        store (source.crossovers[c], 0.3f + 0.2f * (float) c);

    store (source.wet, 0.42f);

    const Preset copied (source);
    Preset assigned;
    assigned = source;

    // The copy constructor and copy assignment are both checked through the same loop.
    for (const auto* copy : std::array<const Preset*, 2> { &copied, &assigned })
    {
        EXPECT_EQ (copy->name, "Drums");

        for (int b = 0; b < numBands; ++b)
        {
            for (int m = 0; m < numSlots; ++m)
            {
                EXPECT_EQ (load (copy->moduleValues[b][m]), load (source.moduleValues[b][m]));
                EXPECT_EQ (load (copy->moduleTypes[b][m]), load (source.moduleTypes[b][m]));
            }

            EXPECT_EQ (load (copy->bandGains[b]), load (source.bandGains[b]));
        }

        for (int c = 0; c < numCrossovers; ++c)
            EXPECT_EQ (load (copy->crossovers[c]), load (source.crossovers[c]));

        EXPECT_EQ (load (copy->wet), 0.42f);
    }

    Preset valuesOnly;
    valuesOnly.name = "Keep";
    // copyValuesFrom takes every value but keeps the receiving preset's name.
    valuesOnly.copyValuesFrom (source);
    EXPECT_EQ (valuesOnly.name, "Keep");
    EXPECT_EQ (load (valuesOnly.wet), 0.42f);
}

TEST (CrossoverAxis, MapsPositionsOntoTwentyHertzToTwentyKilohertz)
{
    // The expected values fit 20 × 1000^position, logarithmic across the range: 0.5 gives 20 ×
    // 31.62 = 632.46 Hz.
    const std::pair<float, double> cases[] = {
        { 0.0f, 20.0 }, { 0.25f, 112.47 }, { 0.5f, 632.46 }, { 0.75f, 3556.6 }, { 1.0f, 20000.0 },
    };

    for (const auto& [position, hz] : cases)
        EXPECT_NEAR (OrvaneAudioProcessor::crossoverToHz (position), hz, hz * 1.0e-4) << position;
}

} // namespace
} // namespace orvane::test
