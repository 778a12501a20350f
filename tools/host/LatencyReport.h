#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Waits briefly for a latency change that processing may have set off, and returns
    the latency the plug-in reports then.

    A VST3 plug-in may announce a new latency from its own threads once it has
    seen audio; the news reaches the hosted instance as a message on this thread,
    so the message loop has to run for it to arrive. Call on the message thread.
*/
int awaitLatencyReport (juce::AudioPluginInstance& plugin);

} // namespace orvane::host
