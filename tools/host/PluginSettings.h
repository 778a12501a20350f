#pragma once

#include "CommandLine.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Applies what the command line asks of a freshly loaded plug-in, in this order:
    the saved state of --state, the program of --program, then each --set value.
    Throws HostError for an unreadable state, a program out of range or an unknown id.
*/
void applySettings (juce::AudioPluginInstance& plugin, const Options& options);

} // namespace orvane::host
