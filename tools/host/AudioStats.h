#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace orvane::host
{

/** "peak -6.0 dBFS, RMS -18.2 dBFS" over all channels of a buffer. */
juce::String describeLevels (const juce::AudioBuffer<float>& buffer);

} // namespace orvane::host
