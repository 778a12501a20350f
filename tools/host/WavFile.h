#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace orvane::host
{

struct Audio
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 48000.0;
};

/** Reads a whole WAV file; throws HostError when it cannot be read. */
Audio readWav (const juce::File& file);

/** Writes 24-bit integer or 32-bit float samples. The file appears only once it is
    complete: it is written next to the target under a temporary name and renamed.
    Throws HostError on failure.
*/
void writeWav (const juce::File& file, const Audio& audio, bool asFloat);

} // namespace orvane::host
