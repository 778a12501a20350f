#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace orvane
{

/** A host may hand us NaN or infinity; one such sample would ring in the
    crossover filters until the next preparation, so it counts as silence. */
inline void replaceNonFiniteWithSilence (juce::AudioBuffer<float>& buffer) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);

        // |x| <= max is isfinite (x) in a form the compiler turns into vector code.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = std::abs (samples[i]) <= std::numeric_limits<float>::max() ? samples[i] : 0.0f;
    }
}

} // namespace orvane
