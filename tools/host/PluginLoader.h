#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** A plug-in instance together with how it described itself when it was scanned. */
struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** Scans a .vst3 bundle directory and creates the first plug-in in it, as a DAW
    does at the given rate and block size. Throws HostError when there is none.
    Must run on the message thread.
*/
LoadedPlugin loadVST3 (const juce::File& bundle, double sampleRate, int blockSize);

} // namespace orvane::host
