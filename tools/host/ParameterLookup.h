#pragma once

#include "CommandLine.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Finds a hosted plug-in's parameters by the string ids the plug-in declares.

    A hosted VST3 parameter only carries the numeric VST3 id. JUCE plug-ins derive
    that number from the string id, so the string can be matched by deriving the
    same number; Orvane's own ids are known, which lets every parameter be shown
    by its string id.
*/
class ParameterLookup
{
public:
    explicit ParameterLookup (juce::AudioPluginInstance& plugin);

    /** The parameter with this string id, or nullptr. */
    juce::AudioProcessorParameter* find (const juce::String& id) const;

    /** The string id of a parameter, or its numeric VST3 id when the string is unknown
        (the framework's own bypass and program parameters).
    */
    juce::String idOf (const juce::AudioProcessorParameter& parameter) const;

    /** The numeric id under which a JUCE plug-in publishes a string id to VST3 hosts. */
    static juce::String vst3IdFor (const juce::String& id);

    /** Sets each value with setValueNotifyingHost; throws HostError for an unknown id. */
    void apply (const std::vector<ParameterSetting>& settings) const;

private:
    juce::HashMap<juce::String, juce::AudioProcessorParameter*> byVst3Id;
    juce::HashMap<juce::String, juce::String> knownIds;
};

} // namespace orvane::host
