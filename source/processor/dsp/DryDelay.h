#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace orvane
{

/** Delays the host's own signal by the engine's latency while the host bypasses
    the plug-in, so that switching bypass neither shifts the audio in time nor
    clicks.

    It remembers the newest input of every processed block too, so that the
    first bypassed block continues exactly where the processed ones left off.
*/
class DryDelay
{
public:
    /** Makes room for a delay of up to maxDelay samples per channel; the history starts silent. */
    void prepare (int numChannels, int maxDelay);

    /** Remembers the newest input of a block that is processed normally. */
    void remember (const juce::AudioBuffer<float>& input) noexcept;

    /** Replaces the block with its input delayed by delay samples (at most the prepared maximum). */
    void process (juce::AudioBuffer<float>& buffer, int delay) noexcept;

private:
    /** The sample that was pushed `age` samples ago (age 1 is the newest). */
    float& sampleAged (int channel, int age) noexcept;
    void push (int channel, float sample) noexcept;

    std::vector<float> history;   // one ring of `capacity` samples per channel
    int capacity = 0;
    int numChannels = 0;
    int writePosition = 0;        // shared by the channels, which always move together
};

} // namespace orvane
