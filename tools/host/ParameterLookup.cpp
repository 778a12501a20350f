/*
 * Builds two maps on construction: hosted parameters keyed by their VST3 id, and Orvane's string
 * ids keyed by the VST3 id each derives to. find and idOf both go through vst3IdFor, so a string
 * id resolves only when its derived number matches a hosted one.
 */
#include "ParameterLookup.h"
#include "HostError.h"

#include <processor/ParameterIds.h>

namespace orvane::host
{

ParameterLookup::ParameterLookup (juce::AudioPluginInstance& plugin)
{
    // Parameters that are not hosted VST3 parameters stay out of the map, so find never returns
    // them.
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            byVst3Id.set (hosted->getParameterID(), parameter);

    for (const auto& id : ParameterIds::all())
        knownIds.set (vst3IdFor (id), id);
}

juce::String ParameterLookup::vst3IdFor (const juce::String& id)
{
    return juce::String (ParameterIds::vst3Id (id));
}

juce::AudioProcessorParameter* ParameterLookup::find (const juce::String& id) const
{
    // A missing key gives the map's default value, nullptr.
    return byVst3Id[vst3IdFor (id)];
}

juce::String ParameterLookup::idOf (const juce::AudioProcessorParameter& parameter) const
{
    if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
    {
        const auto vst3Id = hosted->getParameterID();
        // The "#" prefix marks a bare numeric id.
        return knownIds.contains (vst3Id) ? knownIds[vst3Id] : "#" + vst3Id;
    }

    // Without a VST3 id, the parameter's index is shown instead.
    return "#" + juce::String (parameter.getParameterIndex());
}

void ParameterLookup::apply (const std::vector<ParameterSetting>& settings) const
{
    for (const auto& setting : settings)
    {
        auto* parameter = find (setting.id);

        if (parameter == nullptr)
            throw HostError ("unknown parameter id '" + setting.id + "' (see orvane-host info)");

        // Settings apply in order, so one that fails leaves the earlier ones already set.
        parameter->setValueNotifyingHost (setting.value);
    }
}

} // namespace orvane::host
