#include "PluginProcessor.h"

namespace orvane
{

namespace
{
    bool isProgramIndex (int index) noexcept { return index >= 0 && index < OrvaneAudioProcessor::numPrograms; }
}

//==============================================================================
void OrvaneAudioProcessor::switchPreset (bool toB)
{
    const auto to = (int) toB;
    const auto from = 1 - to;

    if (toB == liveState.ab.load())
        return;

    // The preset being left keeps the values that were set, not where the ramps
    // happen to be: module values, gains and wet come from the latest parameter values.
    Preset left (presets[from]);

    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
            store (left.moduleValues[b][m], pendingChanges[ParameterIds::moduleValueIndex (b, m)].latest());

        store (left.bandGains[b], pendingChanges[ParameterIds::gainIndex (b)].latest());
    }

    store (left.wet, pendingChanges[ParameterIds::wetIndex].latest());

    const Preset next (presets[to]);

    presetSwitched = true;
    liveState.ab.store (toB);
    waitUntilEngineLeavesPreset (from);

    pushToParameters (next);
    presets[from].copyValuesFrom (left);
}

void OrvaneAudioProcessor::copyPreset (bool from)
{
    presets[(int) ! from] = presets[(int) from];
}

void OrvaneAudioProcessor::pushToParameters (const Preset& preset)
{
    const auto push = [this] (int index, float normalisedValue) { hostNotifier.setParameter (index, normalisedValue); };

    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            push (ParameterIds::moduleValueIndex (b, m), load (preset.moduleValues[b][m]));
            push (ParameterIds::moduleTypeIndex (b, m), normalisedModuleType (load (preset.moduleTypes[b][m])));
        }

        if (b > 0)
            push (ParameterIds::crossoverIndex (b), load (preset.crossovers[b - 1]));

        push (ParameterIds::gainIndex (b), load (preset.bandGains[b]));
    }

    push (ParameterIds::wetIndex, load (preset.wet));
}

void OrvaneAudioProcessor::waitUntilEngineLeavesPreset (int presetIndex) const noexcept
{
    // The engine checks the A/B switch after announcing which preset it writes,
    // and this side checks the announcement after moving the switch, so one of
    // the two always sees the other. The engine's write is a few dozen stores.
    while (presetWriter.load() == presetIndex)
        std::this_thread::yield();
}

//==============================================================================
void OrvaneAudioProcessor::setCurrentProgram (int index)
{
    const HostNotifier::HostCall call (hostNotifier, HostNotifier::HostCall::Kind::noRestart);

    if (! isProgramIndex (index) || index == currentProgram.load())
        return;

    undoManager.beginNewTransaction ("Changed preset to " + programs[index].name);
    presetSwitched = true;
    currentProgram = index;

    // Pushing straight from the program would let each crossover push overwrite
    // the program's later crossovers with clamped values before they are pushed.
    const Preset snapshot (programs[index]);
    pushToParameters (snapshot);
}

const juce::String OrvaneAudioProcessor::getProgramName (int index)
{
    return isProgramIndex (index) ? programs[index].name : juce::String();
}

void OrvaneAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (isProgramIndex (index))
        programs[index].name = newName;
}

} // namespace orvane
