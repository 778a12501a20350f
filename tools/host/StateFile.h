#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Writes the plug-in's state as a JUCE host keeps it: an XML document holding the
    VST3 component's and edit controller's state. Throws HostError on failure.
*/
void saveState (juce::AudioPluginInstance& plugin, const juce::File& file);

/** Restores a state written by saveState; throws HostError when the file is not one. */
void loadState (juce::AudioPluginInstance& plugin, const juce::File& file);

} // namespace orvane::host
