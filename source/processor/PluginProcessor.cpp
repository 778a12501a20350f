/*
 * Constructs the processor with one main input and one main output, both stereo by default, the
 * parameter tree and the undo manager. The constructor reads every parameter's default, in layout
 * order, into pendingChanges, preset A and the live state. It then settles the band activity and
 * reports the latency, and finally copies preset A into preset B and program 1. The file also
 * holds the bus check, editor creation and JUCE's plug-in entry point.
 */
#include "PluginProcessor.h"
#include "../editor/PluginEditor.h"

namespace orvane
{

OrvaneAudioProcessor::OrvaneAudioProcessor()
    : AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                       .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, "Parameters", createParameterLayout())
{
    for (int i = 0; i < numPrograms; ++i)
        programs[i].name = "Program " + juce::String (i + 1);

    jassert (getParameters().size() == ParameterIds::numParameters);

    auto& presetA = presets[0];

    // Read every parameter into the live state and preset A, in layout order,
    // registering as listener right after each read.
    for (int index = 0; index < ParameterIds::numParameters; ++index)
    {
        const auto& id = ParameterIds::all()[index];
        const auto value = parameters.getRawParameterValue (id)->load();   // plain value: a type reads as its id
        // Only the value is seeded, not the flag, so latest() is right at once while processBlock
        // has nothing pending to apply.
        pendingChanges[index].value.store (value, std::memory_order_relaxed);

        if (id == ParameterIds::wetId)
        {
            store (presetA.wet, value);
            liveState.wetRamp.setCurrentAndTargetValue (value);
        }
        else if (id == ParameterIds::oversamplingId)
        {
            liveState.oversampling = value != 0.0f;
        }
        else if (id == ParameterIds::abId)
        {
            liveState.ab = value != 0.0f;
        }
        else
        {
            // The band digit always sits at index 1 of the band ids, so '0' to '3' gives band 0 to
            // 3.
            const int b = id[1] - '0';
            auto& band = liveState.bands[b];

            // Each band parameter's id ends in a different suffix, so the order of these tests
            // does not matter.
            if (id.endsWith ("val"))
            {
                const int m = id[3] - '0';
                store (presetA.moduleValues[b][m], value);
                band.moduleValueRamps[m].setCurrentAndTargetValue (value);
            }
            else if (id.endsWith ("id"))
            {
                const int m = id[3] - '0';
                store (presetA.moduleTypes[b][m], (int32_t) value);
                band.slotTypes[m] = (int32_t) value;
            }
            else if (id.endsWith ("cross"))
            {
                // crossovers[b - 1] because band 0 has no crossover.
                store (presetA.crossovers[b - 1], value);
            }
            else if (id.endsWith ("gain"))
            {
                store (presetA.bandGains[b], value);
                band.gainRamp.setCurrentAndTargetValue (value);
            }
            else if (id.endsWith ("mute"))
            {
                band.muted = value != 0.0f;
            }
            else if (id.endsWith ("solo"))
            {
                band.soloed = value != 0.0f;
            }
            else if (id.endsWith ("bypass"))
            {
                band.bypassed = value != 0.0f;
                // The bypass ramp is set straight to its end, 1 bypassed or 0 not, so a loaded
                // bypass does not fade in on the first block.
                band.bypassRamp.setCurrentAndTargetValue (band.bypassed ? 1.0f : 0.0f);
                band.bypassMix = band.bypassRamp.getCurrentValue();
            }
        }

        parameters.addParameterListener (id, this);
    }

    // Computes each band's activity from mute and solo; the loop below then jumps the activity
    // ramps so no band fades in at start-up.
    updateBandActivity();

    for (auto& band : liveState.bands)
    {
        band.activeRamp.setCurrentAndTargetValue (band.activeRamp.getTargetValue());
        band.activeGain = band.activeRamp.getCurrentValue();
    }

    // The oversampler's latency does not depend on the rate or the block size, so
    // the host can know it before preparing us; preparing then changes nothing and
    // sends the host no restart request.
    oversamplingLatency = (int) makeOversampler (1, 1)->getLatencyInSamples();
    // Latency is reported only while quality is on; otherwise the dry signal is not delayed.
    setLatencySamples (liveState.oversampling ? oversamplingLatency.load() : 0);

    presets[1] = presetA;
    // The program's name is saved and put back because assigning a Preset also copies its name.
    const auto programName = programs[0].name;
    programs[0] = presetA;
    programs[0].name = programName;
}

OrvaneAudioProcessor::~OrvaneAudioProcessor()
{
    for (const auto& id : ParameterIds::all())
        parameters.removeParameterListener (id, this);
}

bool OrvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    // Any channel count is accepted as long as input and output match and are not empty.
    return input == layouts.getMainOutputChannelSet() && input.size() > 0;
}

juce::AudioProcessorEditor* OrvaneAudioProcessor::createEditor()
{
    const HostNotifier::HostCall call (hostNotifier, HostNotifier::HostCall::Kind::ordinary);
    // The editor opens on the preset of the current program.
    return new OrvaneAudioProcessorEditor (*this, programs[currentProgram.load (std::memory_order_relaxed)]);
}

} // namespace orvane

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // JUCE's entry point; the host owns the returned processor.
    return new orvane::OrvaneAudioProcessor();
}
