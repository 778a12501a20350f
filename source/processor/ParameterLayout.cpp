/*
 * Builds the host parameter layout in the same order as ParameterIds::all(), so the layout
 * positions match those ids. Module values, crossovers, gains and wet are floats on 0 to 1. Module
 * types are ints from 0 to 16, and mute, solo, bypass, quality and A/B are bools. Each ParameterID
 * carries version hint 0.
 */
#include "PluginProcessor.h"
#include "ParameterIds.h"

namespace orvane
{

juce::AudioProcessorValueTreeState::ParameterLayout OrvaneAudioProcessor::createParameterLayout()
{
    static const char* const bandNames[numBands] = { "Low", "Low Mid", "High Mid", "High" };
    // With a 0 to 1 range, a float's plain value equals its normalised value.
    const juce::NormalisableRange<float> unitRange (0.0f, 1.0f);

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    const auto addFloat = [&] (const juce::String& id, const juce::String& name, float defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name, unitRange, defaultValue));
    };

    const auto addBool = [&] (const juce::String& id, const juce::String& name, bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 0 }, name, defaultValue));
    };

    for (int b = 0; b < numBands; ++b)
    {
        const juce::String bandName (bandNames[b]);

        for (int m = 0; m < numSlots; ++m)
        {
            const auto slotName = bandName + " Module " + juce::String (m + 1);
            addFloat (ParameterIds::moduleValue (b, m), slotName + " Value", 0.0f);
            // An int parameter, so its plain value reads directly as the module type id, which is
            // how the constructor reads it.
            layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { ParameterIds::moduleType (b, m), 0 },
                                                                   slotName + " Type", 0, numModuleTypes - 1, 0));
        }

        if (b > 0)
            addFloat (ParameterIds::crossover (b), bandName + " Crossover", Preset::defaultCrossovers[b - 1]);

        addFloat (ParameterIds::gain (b), bandName + " Gain", Preset::defaultBandGain);
        addBool (ParameterIds::mute (b), bandName + " Mute", false);
        addBool (ParameterIds::solo (b), bandName + " Solo", false);
        addBool (ParameterIds::bypass (b), bandName + " Bypass", false);
    }

    addFloat (ParameterIds::wetId, "Wet", Preset::defaultWet);
    // Quality, which is oversampling, starts on, so the constructor reports the oversampler's
    // latency from the start.
    addBool (ParameterIds::oversamplingId, "Quality", true);
    addBool (ParameterIds::abId, "A/B", false);
    return layout;
}

int OrvaneAudioProcessor::layoutIndex (const juce::String& parameterID) noexcept
{
    return ParameterIds::layoutIndex (parameterID);
}

} // namespace orvane
