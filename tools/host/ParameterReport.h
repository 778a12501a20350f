#pragma once

#include "ParameterLookup.h"

namespace orvane::host
{

/** One line per parameter: index, id, name, default and current value, each
    normalised value followed by the plug-in's own text for it.
*/
juce::String describeParameters (juce::AudioPluginInstance& plugin, const ParameterLookup& lookup);

} // namespace orvane::host
