#include "ProcessorFixture.h"
#include "SavedStateHelpers.h"

#include <functional>

namespace orvane::test
{
namespace
{

void setNormalised (OrvaneAudioProcessor& p, const juce::String& id, float value)
{
    p.parameters.getParameter (id)->setValueNotifyingHost (value);
}

/** Drives a processor the way a host and a user do: automation of every
    parameter, A/B switches and copies, program changes. */
void randomise (OrvaneAudioProcessor& p, juce::Random& random)
{
    static const float awkwardValues[] { 0.0f, 1.0f, 0.5f, 0.005f, 1e-40f, 1.17549e-38f, 0.9999999f, 1.0f / 3.0f };

    const auto someValue = [&]
    {
        return random.nextInt (3) == 0 ? awkwardValues[random.nextInt ((int) std::size (awkwardValues))] : random.nextFloat();
    };

    for (int step = 0; step < 300; ++step)
    {
        const auto action = random.nextInt (20);

        if (action == 0)
        {
            p.setCurrentProgram (random.nextInt (OrvaneAudioProcessor::numPrograms));
        }
        else if (action == 1)
        {
            setNormalised (p, ParameterIds::abId, random.nextBool() ? 1.0f : 0.0f);
        }
        else if (action == 2)
        {
            p.copyPreset (p.liveState.ab.load());   // what the editor's copy button does
        }
        else
        {
            const auto index = random.nextInt (ParameterIds::abIndex);
            const auto kind = ParameterIds::info (index).kind;
            const auto value = kind == ParameterIds::Kind::moduleType ? normalisedModuleType (random.nextInt (numModuleTypes))
                             : (kind == ParameterIds::Kind::mute || kind == ParameterIds::Kind::solo
                                || kind == ParameterIds::Kind::bypass || kind == ParameterIds::Kind::oversampling)
                                 ? (random.nextBool() ? 1.0f : 0.0f)
                                 : someValue();
            setNormalised (p, ParameterIds::all()[index], value);
        }
    }
}

//==============================================================================
TEST (StateRestore, SaveRestoreSaveGivesTheSameBytesForAnySettings)
{
    for (int seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);

        OrvaneAudioProcessor original;
        randomise (original, random);
        const auto saved = save (original);

        OrvaneAudioProcessor fresh;
        restore (fresh, saved);
        EXPECT_EQ (firstDifference (saved, save (fresh)), "") << "restored into a new instance";
        EXPECT_TRUE (fresh.messageLog.getText().isEmpty()) << fresh.messageLog.getText();

        // An instance in use holds other values everywhere, also in the program the state selects.
        OrvaneAudioProcessor inUse;
        randomise (inUse, random);
        restore (inUse, saved);
        EXPECT_EQ (firstDifference (saved, save (inUse)), "") << "restored into an instance in use";

        restore (original, saved);
        EXPECT_EQ (firstDifference (saved, save (original)), "") << "restored into itself";
    }
}

void setEveryFloatParameter (OrvaneAudioProcessor& p, float value)
{
    for (int index = 0; index < ParameterIds::numParameters; ++index)
    {
        const auto kind = ParameterIds::info (index).kind;

        if (kind == ParameterIds::Kind::moduleValue || kind == ParameterIds::Kind::crossover
            || kind == ParameterIds::Kind::gain || kind == ParameterIds::Kind::wet)
            setNormalised (p, ParameterIds::all()[index], value);
    }
}

struct SettingsCase
{
    const char* name;
    std::function<void (OrvaneAudioProcessor&)> apply;
};

TEST (StateRestore, SaveRestoreSaveGivesTheSameBytesForOddValues)
{
    const auto crossovers = [] (float c1, float c2, float c3)
    {
        return [=] (OrvaneAudioProcessor& p)
        {
            setNormalised (p, ParameterIds::crossover (1), c1);
            setNormalised (p, ParameterIds::crossover (2), c2);
            setNormalised (p, ParameterIds::crossover (3), c3);
        };
    };

    const SettingsCase cases[] {
        { "Defaults", [] (OrvaneAudioProcessor&) {} },
        { "OneThird", [] (OrvaneAudioProcessor& p) { setEveryFloatParameter (p, 1.0f / 3.0f); } },
        { "JustBelowOne", [] (OrvaneAudioProcessor& p) { setEveryFloatParameter (p, 0.9999999f); } },
        { "SmallestNormal", [] (OrvaneAudioProcessor& p) { setEveryFloatParameter (p, 1.17549e-38f); } },
        { "Subnormal", [] (OrvaneAudioProcessor& p) { setEveryFloatParameter (p, 1e-40f); } },
        { "TinyAndSevenDigitValues", [] (OrvaneAudioProcessor& p)
          {
              setNormalised (p, "b0m0val", 0.00001f);
              setNormalised (p, "b1m2val", 0.0005f);
              setNormalised (p, "b2gain", 0.1234567f);
              setNormalised (p, "wet", 0.8765432f);
          } },
        { "CrossoversPushedTogether", crossovers (0.9f, 0.1f, 0.1f) },
        { "CrossoversPushedToTheBottom", crossovers (0.0f, 0.0f, 0.0f) },
        // The first rounds up to six digits, the second, 0.02 above it, rounds down.
        { "CrossoversWhoseTextsRoundApart", crossovers (0.5000025f, 0.1f, 0.1f) },
        { "PresetBAndProgramsWithOddValues", [] (OrvaneAudioProcessor& p)
          {
              p.setCurrentProgram (7);
              setEveryFloatParameter (p, 0.7654321f);
              p.setCurrentProgram (3);
              setNormalised (p, "ab", 1.0f);
              setEveryFloatParameter (p, 1.0f / 7.0f);
              setNormalised (p, "b3gain", 0.004f);   // unmuted with a low gain
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrvaneAudioProcessor original;
        c.apply (original);
        const auto saved = save (original);

        OrvaneAudioProcessor fresh;
        restore (fresh, saved);
        EXPECT_EQ (firstDifference (saved, save (fresh)), "") << "restored into a new instance";
        EXPECT_TRUE (fresh.messageLog.getText().isEmpty()) << fresh.messageLog.getText();

        restore (original, saved);
        EXPECT_EQ (firstDifference (saved, save (original)), "") << "restored into itself";
    }
}

using StateRestoreFixture = ProcessorFixture;

TEST_F (StateRestoreFixture, UnmutedBandKeepsItsLowGain)
{
    // Restoring switches to a band at a low gain must not look like a user
    // un-muting it, neither in a new instance nor where the band was muted.
    OrvaneAudioProcessor source;
    setNormalised (source, "b2gain", 0.004f);
    setNormalised (source, "b3gain", 0.0f);
    const auto saved = save (source);

    set ("b2mute", 1.0f);
    set ("b2gain", 0.3f);
    restore (processor, saved);

    EXPECT_FALSE (processor.liveState.bands[2].muted.load());
    EXPECT_EQ (plain ("b2gain"), 0.004f);
    EXPECT_EQ (plain ("b3gain"), 0.0f);
    EXPECT_EQ (firstDifference (saved, save (processor)), "");

    // A user un-muting afterwards still gets the gain back.
    set ("b2mute", 1.0f);
    set ("b2mute", 0.0f);
    EXPECT_EQ (plain ("b2gain"), 0.5f);
}

TEST_F (StateRestoreFixture, CurrentProgramTakesTheRestoredValuesWhereNoParameterChanges)
{
    // Program 5 holds values of its own, while the parameters already hold
    // the values the state restores: no parameter reaction will run.
    processor.setCurrentProgram (5);
    set ("b0m0val", 0.7f);
    set ("b1m2id", 4.0f);
    set ("b2cross", 0.9f);
    processor.setCurrentProgram (0);

    OrvaneAudioProcessor source;
    source.setCurrentProgram (5);
    const auto saved = save (source);

    restore (processor, saved);

    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (load (processor.programs[5].moduleValues[0][0]), 0.0f);
    EXPECT_EQ (load (processor.programs[5].moduleTypes[1][2]), 0);
    EXPECT_EQ (load (processor.programs[5].crossovers[1]), 0.5f);
    EXPECT_EQ (firstDifference (saved, save (processor)), "");
}

TEST (StateRestore, RestoredValuesDoNotGlideInTheNextBlock)
{
    // Two instances run the same audio; one restores a state that differs only
    // in its band gains. With the ramps jumping, its very first sample after the
    // restore is the other's scaled by the new gain: (2 × 0.25)² = 0.25.
    constexpr int blockSize = 256;
    OrvaneAudioProcessor restored, reference;

    OrvaneAudioProcessor source;

    // Without oversampling no filter follows the gains, so the scaling shows sample by sample.
    for (auto* p : { &restored, &reference, &source })
    {
        setNormalised (*p, ParameterIds::oversamplingId, 0.0f);
        p->setPlayConfigDetails (2, 2, 44100.0, blockSize);
        p->prepareToPlay (44100.0, blockSize);
    }

    for (int b = 0; b < numBands; ++b)
        setNormalised (source, ParameterIds::gain (b), 0.25f);

    juce::Random random (3);
    juce::AudioBuffer<float> input (2, blockSize), a (2, blockSize), b (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 5; ++block)
    {
        if (block == 4)
            restore (restored, save (source));

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                input.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

        a.makeCopyOf (input);
        b.makeCopyOf (input);
        restored.processBlock (a, midi);
        reference.processBlock (b, midi);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (a.getSample (ch, i), 0.25f * b.getSample (ch, i), 1e-6f) << "channel " << ch << ", sample " << i;
}

} // namespace
} // namespace orvane::test
