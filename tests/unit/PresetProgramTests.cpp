/*
 * Tests A/B preset switching, preset copying and host program changes. An A/B switch leaves the
 * preset being left holding the live targets and pushes the other preset's values into the
 * parameters. A program change likewise pushes a stored program. Both must raise presetSwitched
 * before the first pushed value arrives, which SwitchFlagAtEachChange, a listener on every
 * parameter, records. Program tests also cover the undo transaction name, which parameters a
 * program holds, renaming, and ignoring out-of-range or unchanged indices. One test runs
 * processBlock on a second thread during repeated switches.
 */
#include "ProcessorFixture.h"

#include <functional>

namespace orvane::test
{
namespace
{

using PresetsAndPrograms = ProcessorFixture;

TEST_F (PresetsAndPrograms, SwitchingToTheActivePresetChangesNothing)
{
    set ("b0m0val", 0.8f);
    set ("ab", 0.0f);
    // ab is already 0, so asking for preset A again must neither raise the flag nor copy the live
    // values into preset B.
    processor.switchPreset (false);

    EXPECT_FALSE (processor.presetSwitched.load());
    EXPECT_FLOAT_EQ (plain ("b0m0val"), 0.8f);
    EXPECT_FLOAT_EQ (load (processor.presets[1].moduleValues[0][0]), 0.0f);
}

TEST_F (PresetsAndPrograms, ABSwitchKeepsTheLeftPresetsTargetsAndLoadsTheOther)
{
    set ("b0m0val", 0.8f);
    set ("b2m3id", 12.0f);
    set ("b1gain", 0.3f);

    // Switching to B first stores A's live targets, then loads B, which still holds the defaults.
    set ("ab", 1.0f);

    EXPECT_TRUE (processor.presetSwitched.load());
    EXPECT_TRUE (processor.liveState.ab.load());
    EXPECT_FLOAT_EQ (load (processor.presets[0].moduleValues[0][0]), 0.8f) << "the target, not a ramp position";
    EXPECT_EQ (load (processor.presets[0].moduleTypes[2][3]), 12);
    EXPECT_FLOAT_EQ (load (processor.presets[0].bandGains[1]), 0.3f);

    EXPECT_FLOAT_EQ (plain ("b0m0val"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("b2m3id"), 0.0f);
    EXPECT_FLOAT_EQ (plain ("b1gain"), 0.5f);
    EXPECT_FLOAT_EQ (load (processor.programs[0].moduleValues[0][0]), 0.0f);

    set ("ab", 0.0f);
    EXPECT_FLOAT_EQ (plain ("b0m0val"), 0.8f);
    EXPECT_FLOAT_EQ (plain ("b2m3id"), 12.0f);
    EXPECT_FLOAT_EQ (plain ("b1gain"), 0.3f);
}

TEST_F (PresetsAndPrograms, ABSwitchLoadsAllThreeCrossoversOfTheOtherPreset)
{
    // Crossover index c drives band c + 1's parameter because band 0 has none, so crossovers[0]
    // maps to b1cross.
    store (processor.presets[1].crossovers[0], 0.3f);
    store (processor.presets[1].crossovers[1], 0.6f);
    store (processor.presets[1].crossovers[2], 0.9f);

    set ("ab", 1.0f);

    EXPECT_FLOAT_EQ (plain ("b1cross"), 0.3f);
    EXPECT_FLOAT_EQ (plain ("b2cross"), 0.6f);
    EXPECT_FLOAT_EQ (plain ("b3cross"), 0.9f);

    // Loading B leaves B's record at 0.3 × (c + 1): 0.3, 0.6 and 0.9.
    for (int c = 0; c < 3; ++c)
        EXPECT_FLOAT_EQ (load (processor.presets[1].crossovers[c]), 0.3f * (float) (c + 1));
}

TEST_F (PresetsAndPrograms, ABSwitchWhileTheEngineRunsKeepsTheLeftPresetsValues)
{
    prepare();
    set ("b3m2id", 1.0f);
    set ("b3m2val", 0.65f);
    processSilence (2);

    std::atomic<bool> running { true };
    // The audio thread processes silent blocks until running becomes false, racing the switches
    // made on this thread below.
    std::thread audio ([this, &running]
    {
        juce::AudioBuffer<float> buffer (2, 512);

        while (running)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        set ("b3m2val", 0.65f);
        set ("ab", 1.0f);
        // Set while B is active, so this value belongs to B and must still be in B after switching
        // back to A.
        set ("b3m2val", 0.1f);   // B's own setting
        set ("ab", 0.0f);
        EXPECT_FLOAT_EQ (load (processor.presets[1].moduleValues[3][2]), 0.1f);
    }

    running = false;
    audio.join();
}

/** Records, for every value a switch loads, whether the processor had already
    raised presetSwitched: the editor decides on it whether to cross-fade. The
    change of "ab" itself is the host's, not a loaded value. */
struct SwitchFlagAtEachChange : juce::AudioProcessorValueTreeState::Listener
{
    // Registers on every id so that every pushed value is seen; the destructor removes each
    // registration again.
    explicit SwitchFlagAtEachChange (OrvaneAudioProcessor& p) : processor (p)
    {
        for (auto& id : ParameterIds::all())
            processor.parameters.addParameterListener (id, this);
    }

    ~SwitchFlagAtEachChange() override
    {
        for (auto& id : ParameterIds::all())
            processor.parameters.removeParameterListener (id, this);
    }

    void parameterChanged (const juce::String& id, float) override
    {
        // Leaving out ab keeps only the values that the switch itself pushes.
        if (id != ParameterIds::abId)
            flagSeen.push_back (processor.presetSwitched.load());
    }

    OrvaneAudioProcessor& processor;
    std::vector<bool> flagSeen;
};

TEST_F (PresetsAndPrograms, ProgramChangesAndABSwitchesRaiseTheSwitchFlagBeforeTheFirstValueArrives)
{
    const std::pair<const char*, std::function<void()>> switches[] = {
        { "program change", [this] { processor.setCurrentProgram (4); } },
        { "A/B switch", [this] { set ("ab", 1.0f); } },
    };

    // Both targets differ from the live values in their first pushed parameter and later ones.
    store (processor.programs[4].moduleValues[0][0], 0.6f);
    // The program's wet and B's band 3 gain give each switch more than one differing value, so
    // later pushes are observed as well.
    store (processor.programs[4].wet, 0.3f);
    store (processor.presets[1].moduleValues[0][0], 0.4f);
    store (processor.presets[1].bandGains[3], 0.2f);

    for (auto& [name, switchNow] : switches)
    {
        // Reset per case so that the second switch cannot pass on the flag left by the first.
        processor.presetSwitched = false;
        // Built after the stores and the reset, so only this switch's own pushes are recorded; it
        // is destroyed at the end of each iteration.
        const SwitchFlagAtEachChange listener (processor);

        switchNow();

        ASSERT_FALSE (listener.flagSeen.empty()) << name;
        EXPECT_TRUE (listener.flagSeen.front()) << name << ": a value arrived before presetSwitched was raised";
    }
}

TEST_F (PresetsAndPrograms, CopyPresetMakesBothEqualWithoutPushing)
{
    set ("b0m1val", 0.4f);
    set ("b0m1id", 4.0f);
    processor.presetSwitched = false;

    // Copies A's values into B without pushing any parameter, so presetSwitched stays false and
    // the live value is unchanged.
    processor.copyPreset (false);

    EXPECT_EQ (load (processor.presets[1].moduleTypes[0][1]), 4);
    EXPECT_FALSE (processor.presetSwitched.load());
    EXPECT_FLOAT_EQ (plain ("b0m1val"), 0.4f);

    set ("ab", 1.0f);
    // Switching to B now shows the copied type.
    EXPECT_EQ (plain ("b0m1id"), 4.0f);
}

TEST_F (PresetsAndPrograms, ProgramChangeLoadsTheProgramUnderAnUndoName)
{
    auto& program = processor.programs[4];
    store (program.crossovers[0], 0.3f);
    store (program.crossovers[1], 0.6f);
    store (program.crossovers[2], 0.9f);
    store (program.moduleTypes[1][0], 10);
    store (program.wet, 0.25f);

    set ("b1cross", 0.1f);
    set ("b2cross", 0.2f);
    set ("b3cross", 0.3f);
    set ("b0mute", 1.0f);
    set ("oversampling", 0.0f);

    processor.setCurrentProgram (4);

    EXPECT_EQ (processor.getCurrentProgram(), 4);
    EXPECT_TRUE (processor.presetSwitched.load());
    // The undo name uses the program's name; index 4 appears as Program 5.
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "Changed preset to Program 5");
    EXPECT_FLOAT_EQ (plain ("b1cross"), 0.3f);
    EXPECT_FLOAT_EQ (plain ("b2cross"), 0.6f);
    EXPECT_FLOAT_EQ (plain ("b3cross"), 0.9f);
    EXPECT_FLOAT_EQ (load (program.crossovers[2]), 0.9f) << "the program is not overwritten while it loads";
    EXPECT_EQ (plain ("b1m0id"), 10.0f);
    // Loading a program also updates preset A, the active preset.
    EXPECT_EQ (load (processor.presets[0].moduleTypes[1][0]), 10);
    EXPECT_FLOAT_EQ (plain ("wet"), 0.25f);

    // Switches are not part of a program.
    EXPECT_EQ (plain ("b0mute"), 1.0f);
    EXPECT_EQ (plain ("oversampling"), 0.0f);
    EXPECT_EQ (plain ("ab"), 0.0f);
}

TEST_F (PresetsAndPrograms, ProgramIndexOutOfRangeOrUnchangedIsIgnored)
{
    // Program 0 is already current, so this call does nothing: no flag and no undo transaction.
    processor.setCurrentProgram (0);
    EXPECT_FALSE (processor.presetSwitched.load());
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "");

    // With 20 programs, 20 is the first index past the end. Negative and extreme values are
    // refused the same way, and renaming them does nothing.
    for (const auto index : { -1, 20, 1000, std::numeric_limits<int>::min() })
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "Nope");
        EXPECT_EQ (processor.getProgramName (index), "") << index;
        EXPECT_EQ (processor.getCurrentProgram(), 0);
    }
}

TEST_F (PresetsAndPrograms, ProgramsCanBeRenamed)
{
    processor.changeProgramName (7, "Crunchy Bass");
    EXPECT_EQ (processor.getProgramName (7), "Crunchy Bass");
    // Renaming affects only the named index; its neighbour keeps the default name, its index + 1.
    EXPECT_EQ (processor.getProgramName (6), "Program 7");

    processor.setCurrentProgram (7);
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "Changed preset to Crunchy Bass");
}

TEST_F (PresetsAndPrograms, EditsFollowOnlyTheCurrentProgram)
{
    processor.setCurrentProgram (2);
    set ("b3m3val", 0.55f);
    processor.setCurrentProgram (3);
    set ("b3m3val", 0.15f);

    // Each edit was stored into the program that was current when it was made.
    EXPECT_FLOAT_EQ (load (processor.programs[2].moduleValues[3][3]), 0.55f);
    EXPECT_FLOAT_EQ (load (processor.programs[3].moduleValues[3][3]), 0.15f);

    // Going back to program 2 restores its own 0.55, not the 0.15 made under program 3.
    processor.setCurrentProgram (2);
    EXPECT_FLOAT_EQ (plain ("b3m3val"), 0.55f);
}

} // namespace
} // namespace orvane::test
