/*
 * Reports a buffer's peak and RMS levels in dBFS with one decimal, pooling all channels together.
 */
#include "AudioStats.h"

#include <cmath>

namespace orvane::host
{

juce::String describeLevels (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    double sumOfSquares = 0.0;
    float peak = 0.0f;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, numSamples));

        for (int i = 0; i < numSamples; ++i)
            sumOfSquares += juce::square ((double) buffer.getSample (ch, i));
    }

    // jmax keeps the divisor at least 1, so an empty buffer gives an RMS of 0, shown as the -200.0
    // dBFS floor.
    const auto count = juce::jmax (1, numSamples * buffer.getNumChannels());
    const auto rms = (float) std::sqrt (sumOfSquares / count);
    const auto toDb = [] (float gain) { return juce::String (juce::Decibels::gainToDecibels (gain, -200.0f), 1) + " dBFS"; };

    return "peak " + toDb (peak) + ", RMS " + toDb (rms);
}

} // namespace orvane::host
