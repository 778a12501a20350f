#include "PluginProcessor.h"
#include "state/StateText.h"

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

    /** Stores the lines of a preset block that were read, from its first line on. */
    void storeBlock (Preset& preset, const SavedPreset& saved, const StateTextReadResult& read, int firstLine)
    {
        const auto& block = StateLines::presetBlock();

        for (int line = 0; line < (int) block.size() && read.hasLine (firstLine + line); ++line)
            storeLine (preset, saved, block[(size_t) line]);
    }
}

//==============================================================================
void OrvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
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

    const auto push = [this] (int index, float normalisedValue)
    {
        layoutParameters[index]->setValueNotifyingHost (normalisedValue);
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
    auto* parameter = layoutParameters[layoutIndex];
    auto& preset = presets[(int) liveState.ab.load()];
    auto& program = programs[currentProgram.load()];

    if (kind == Kind::moduleType)
    {
        parameter->setValueNotifyingHost ((float) saved.moduleTypes[b][m] * 0.0625f);
    }
    else
    {
        parameter->setValueNotifyingHost (presetFloatField (saved, layoutIndex));

        if (kind != Kind::crossover)
            rampJumpRequested.store (true, std::memory_order_release);
    }

    // A reaction stores only a changed value, so the active preset and the current
    // program take the restored one here.
    if (kind != Kind::crossover)
    {
        storeLine (preset, saved, layoutIndex);
        storeLine (program, saved, layoutIndex);
        return;
    }

    // Each crossover reaction puts all three positions in order again, which can
    // move an already ordered one by a rounding step; the positions read so far
    // are kept as read, so that the state restores to itself.
    for (int c = 0; c < b; ++c)
    {
        store (preset.crossovers[c], saved.crossovers[c]);
        store (program.crossovers[c], saved.crossovers[c]);
    }
}

} // namespace orvane
