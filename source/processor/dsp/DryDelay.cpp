/*
 * Keeps one ring of the newest input samples per channel, with a write position shared by all
 * channels. remember() records processed blocks. process() swaps each sample for the one pushed
 * delay samples earlier and records the input.
 */
#include "DryDelay.h"

namespace orvane
{

void DryDelay::prepare (int channels, int maxDelay)
{
    numChannels = juce::jmax (0, channels);
    capacity = juce::jmax (1, maxDelay);
    history.assign ((size_t) (numChannels * capacity), 0.0f);
    writePosition = 0;
}

float& DryDelay::sampleAged (int channel, int age) noexcept
{
    // With capacity 4 and writePosition 1, age 4 gives slot 1: the oldest sample, which is about
    // to be overwritten.
    const auto index = (writePosition - age + capacity) % capacity;
    return history[(size_t) (channel * capacity + index)];
}

void DryDelay::push (int channel, float sample) noexcept
{
    history[(size_t) (channel * capacity + writePosition)] = sample;
}

void DryDelay::remember (const juce::AudioBuffer<float>& input) noexcept
{
    const auto channels = juce::jmin (numChannels, input.getNumChannels());
    const auto length = input.getNumSamples();

    // Only the newest `capacity` samples can ever be played back.
    for (int i = juce::jmax (0, length - capacity); i < length; ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
            push (ch, input.getSample (ch, i));

        writePosition = (writePosition + 1) % capacity;
    }
}

void DryDelay::process (juce::AudioBuffer<float>& buffer, int delay) noexcept
{
    delay = juce::jlimit (0, capacity, delay);

    // Delay 0 leaves the block unchanged but still records it, so a later delay finds history.
    if (delay == 0)
    {
        remember (buffer);
        return;
    }

    const auto channels = juce::jmin (numChannels, buffer.getNumChannels());

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* samples = buffer.getWritePointer (ch);
            const auto input = samples[i];
            // Read before push: at a delay equal to capacity, the slot read is the one push then
            // overwrites.
            samples[i] = sampleAged (ch, delay);
            push (ch, input);
        }

        writePosition = (writePosition + 1) % capacity;
    }
}

} // namespace orvane
