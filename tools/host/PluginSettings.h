#pragma once

#include "CommandLine.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Applies what the command line asks of a freshly loaded plug-in, in this order:
    the saved state of --state, the program of --program, then each --set value,
    each settled (the plug-in's answer has reached the host) before the next.
    Throws HostError for an unreadable state, a program out of range or an unknown id.
*/
void applySettings (juce::AudioPluginInstance& plugin, const Options& options);

/** The program and the value of each --set parameter as the plug-in reports them
    back after applySettings, one line each, with the plug-in's text for the value. */
juce::String describeAppliedSettings (juce::AudioPluginInstance& plugin, const Options& options);

} // namespace orvane::host
