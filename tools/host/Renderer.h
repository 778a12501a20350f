#pragma once

#include "WavFile.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

struct RenderResult
{
    Audio output;
    int latencySamples = 0;   // what the plug-in reported, already compensated in `output`
    double secondsTaken = 0.0;     // inside processBlock
};

/** Runs the input through the plug-in as a DAW plays a track: prepareToPlay with
    the input's rate and the block size, blocks of that size, then releaseResources.
    The output has the input's length and lines up with it: the plug-in's latency is
    rendered as extra tail and dropped from the front. Must run on the message thread.
*/
RenderResult render (juce::AudioPluginInstance& plugin, const Audio& input, int blockSize);

} // namespace orvane::host
