#include "PluginProcessor.h"
#include "state/StateText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane
{

static_assert (SavedState::numPrograms == OrvaneAudioProcessor::numPrograms);

namespace
{
    using ParameterIds::Kind;

    /** Raises a flag for as long as it lives. */
    struct ScopedFlag
    {
        explicit ScopedFlag (std::atomic<bool>& f) : flag (f)   { flag = true; }
        ~ScopedFlag()                                           { flag = false; }

        std::atomic<bool>& flag;
    };

    SavedPreset toSaved (const Preset& preset)
    {
        SavedPreset saved;

        for (const auto index : StateLines::presetBlock())
        {
            const auto [kind, b, m] = ParameterIds::info (index);

            if (kind == Kind::moduleType)
                saved.moduleTypes[b][m] = load (preset.moduleTypes[b][m]);
            else
                presetFloatField (saved, index) = load (presetFloatField (preset, index));
        }

        return saved;
    }

    /** Stores the value of one preset-block line as it was read. */
    void storeLine (Preset& preset, const SavedPreset& saved, int layoutIndex)
    {
        const auto [kind, b, m] = ParameterIds::info (layoutIndex);

        if (kind == Kind::moduleType)
            store (preset.moduleTypes[b][m], saved.moduleTypes[b][m]);
        else
            store (presetFloatField (preset, layoutIndex), presetFloatField (saved, layoutIndex));
    }

    /** A value as a parameter takes it: within 0 to 1, and never -0, which a
        parameter would not give back. */
    float boundedToUnit (float value) noexcept
    {
        return value > 0.0f ? std::min (value, 1.0f) : 0.0f;
    }

    using Crossovers = std::array<float, numCrossovers>;

    /** The crossover positions as a crossover change stores them: in order,
        within 0.02 to 0.98. Positions that were in order before they were written
        come back a text rounding away from that order; they stay as read, so that
        a restored state saves to the same text. */
    Crossovers inOrder (const std::atomic<float> (&positions)[numCrossovers]) noexcept
    {
        const Crossovers current { load (positions[0]), load (positions[1]), load (positions[2]) };
        Crossovers ordered;
        OrvaneAudioProcessor::clampCrossovers (current.data(), ordered.data());

        for (int c = 0; c < numCrossovers; ++c)
            if (! (std::abs (ordered[(size_t) c] - current[(size_t) c]) <= crossoverTextRounding))
                return ordered;

        return current;
    }

    void storeCrossovers (Preset& preset, const Crossovers& positions) noexcept
    {
        for (int c = 0; c < numCrossovers; ++c)
            store (preset.crossovers[c], positions[(size_t) c]);
    }

    /** Stores the lines of a preset block that were read, from its first line on,
        as read, apart from the crossovers: an A/B switch or a program change makes
        this record active, and an unchanged parameter would then not put them in
        order. */
    void storeBlock (Preset& preset, const SavedPreset& saved, const StateTextReadResult& read, int firstLine)
    {
        const auto& block = StateLines::presetBlock();

        for (int line = 0; line < (int) block.size() && read.hasLine (firstLine + line); ++line)
            storeLine (preset, saved, block[(size_t) line]);

        if (read.hasLine (firstLine))
            storeCrossovers (preset, inOrder (preset.crossovers));
    }
}

//==============================================================================
void OrvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A host saving its project should hold our values first.
    const HostNotifier::HostCall call (hostNotifier, HostNotifier::HostCall::Kind::ordinary);
    const auto text = writeStateText (makeSavedState());
    destData.replaceAll (text.c_str(), text.size() + 1);   // the NUL that ends the text belongs to the block
}

SavedState OrvaneAudioProcessor::makeSavedState() const
{
    SavedState state;
    state.version = stateVersion;
    state.presetB = liveState.ab.load();
    state.currentProgram = currentProgram.load();

    for (int p = 0; p < 2; ++p)
        state.presets[p] = toSaved (presets[p]);

    // The active preset holds where the ramps are; the state keeps where they are heading.
    auto& active = state.presets[(int) state.presetB];

    for (const auto index : StateLines::presetBlock())
    {
        const auto kind = ParameterIds::info (index).kind;

        if (kind == Kind::moduleValue || kind == Kind::gain || kind == Kind::wet)
            presetFloatField (active, index) = pendingChanges[index].latest();
    }

    for (int b = 0; b < numBands; ++b)
    {
        const auto& band = liveState.bands[b];
        state.muted[b] = band.muted.load() ? 1.0f : 0.0f;
        state.soloed[b] = band.soloed.load() ? 1.0f : 0.0f;
        state.bypassed[b] = band.bypassed.load() ? 1.0f : 0.0f;
    }

    state.oversampling = liveState.oversampling.load() ? 1.0f : 0.0f;

    for (int i = 0; i < numPrograms; ++i)
        state.programs[(size_t) i] = toSaved (programs[i]);

    return state;
}

//==============================================================================
void OrvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const HostNotifier::HostCall call (hostNotifier, HostNotifier::HostCall::Kind::stateRestore);
    hasRunOrLoaded = true;

    try
    {
        const auto read = readStateText (data, (size_t) juce::jmax (0, sizeInBytes));

        // What was read before a bad line is applied, then the bad line is reported.
        applySavedState (read);

        if (read.error != nullptr)
            std::rethrow_exception (read.error);
    }
    catch (const char* text)
    {
        messageLog.addMessage ("Error loading saved data: " + juce::String (text));
    }
    catch (const juce::String& text)
    {
        messageLog.addMessage ("Error loading saved data: " + text);
    }
    catch (const std::exception& e)
    {
        messageLog.addMessage ("Error loading saved data: " + juce::String (e.what()));
    }
    catch (...)
    {
        messageLog.addMessage ("Error loading saved data");
    }
}

void OrvaneAudioProcessor::applySavedState (const StateTextReadResult& read)
{
    const auto& state = read.state;

    // The saved switches are re-applied through the parameters; un-muting a band
    // here must keep its saved gain.
    const ScopedFlag restoring (restoringState);

    const auto push = [this] (int index, float value)
    {
        hostNotifier.setParameter (index, boundedToUnit (value));
    };

    if (! read.hasLine (StateLines::presetB))
        return;

    push (ParameterIds::abIndex, state.presetB ? 1.0f : 0.0f);

    if (! read.hasLine (StateLines::currentProgram))
        return;

    currentProgram = state.currentProgram;

    const auto active = (int) liveState.ab.load();
    const auto& block = StateLines::presetBlock();

    for (int p = 0; p < 2; ++p)
    {
        if (p != active)
        {
            storeBlock (presets[p], state.presets[p], read, StateLines::preset (p));
            continue;
        }

        for (int line = 0; line < (int) block.size(); ++line)
        {
            if (! read.hasLine (StateLines::preset (p) + line))
                return;

            restoreActivePresetLine (state.presets[p], block[(size_t) line]);
        }
    }

    const auto restoreSwitch = [&] (int line, float value, std::atomic<bool>& on, int index)
    {
        if (! read.hasLine (line))
            return false;

        on = value > 0.5f;
        push (index, value);
        return true;
    };

    for (int b = 0; b < numBands; ++b)
    {
        auto& band = liveState.bands[b];

        if (! (restoreSwitch (StateLines::muted (b), state.muted[b], band.muted, ParameterIds::muteIndex (b))
               && restoreSwitch (StateLines::soloed (b), state.soloed[b], band.soloed, ParameterIds::soloIndex (b))
               && restoreSwitch (StateLines::bypassed (b), state.bypassed[b], band.bypassed, ParameterIds::bypassIndex (b))))
            return;
    }

    if (! read.hasLine (StateLines::oversampling))
        return;

    push (ParameterIds::oversamplingIndex, state.oversampling);

    for (int i = 0; i < (int) state.programs.size(); ++i)
        if (i != state.currentProgram)
            storeBlock (programs[i], state.programs[(size_t) i], read, StateLines::program (i));
}

void OrvaneAudioProcessor::restoreActivePresetLine (const SavedPreset& saved, int layoutIndex)
{
    const auto [kind, b, m] = ParameterIds::info (layoutIndex);
    auto& preset = presets[(int) liveState.ab.load()];
    auto& program = programs[currentProgram.load()];

    // parameterChanged runs only for a changed value, so the active preset and
    // the current program take the restored one here too.
    if (kind == Kind::moduleType)
    {
        const auto type = saved.moduleTypes[b][m];
        hostNotifier.setParameter (layoutIndex, normalisedModuleType (type));
        store (preset.moduleTypes[b][m], type);
        store (program.moduleTypes[b][m], type);
        return;
    }

    const auto value = boundedToUnit (presetFloatField (saved, layoutIndex));
    hostNotifier.setParameter (layoutIndex, value);

    if (kind == Kind::crossover)
    {
        // Also where parameterChanged did not run, as it would have stored them.
        const auto ordered = inOrder (rawCrossovers);
        storeCrossovers (preset, ordered);
        storeCrossovers (program, ordered);
        return;
    }

    rampJumpRequested.store (true, std::memory_order_release);
    store (presetFloatField (preset, layoutIndex), value);
    store (presetFloatField (program, layoutIndex), value);
}

} // namespace orvane
