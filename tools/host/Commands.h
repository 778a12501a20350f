#pragma once

#include "CommandLine.h"

namespace orvane::host
{

/** Each command prints its report on stdout and throws HostError on failure.
    They run on the message thread, as a DAW talks to a plug-in from there;
    runScreenshot starts JUCE itself, once it has a display.
*/
void runInfo (const Options& options);
void runRender (const Options& options);
void runSaveState (const Options& options);
void runLoadState (const Options& options);
void runScreenshot (const Options& options);

/** The sample rate a command runs the plug-in at when neither an input file nor
    --rate gives one. (The block size's default is in Options.) */
constexpr double defaultSampleRate = 48000.0;

} // namespace orvane::host
