#pragma once

#include "CommandLine.h"
#include "PluginLoader.h"
#include "WavFile.h"

namespace orvane::host
{

/** The audio that render processes and screenshot --play loops: the WAV of
    options.input at its own rate, or without one the built-in demo signal at
    --rate (48000 Hz by default). Throws HostError when the file cannot be read or
    --rate differs from its rate.
*/
Audio readInput (const Options& options);

/** Throws HostError when the input has more channels than the plug-in takes. */
void checkInputFits (const Audio& input, const Options& options, const LoadedPlugin& loaded);

} // namespace orvane::host
