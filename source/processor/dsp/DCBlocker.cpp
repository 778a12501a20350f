#include "DCBlocker.h"

namespace orvane
{

void DCBlocker::prepare (int rate, int numStates)
{
    jassert (numStates >= 0);

    // Below 31.5 Hz the formula gives R <= 0 (and -inf at 0 Hz, which would turn
    // every band into NaN). No audio runs at such rates, but a bogus host rate
    // must not make the filter unstable, so R then stays at 0: a plain differentiator.
    coefficient = rate > 31 ? 1.0 - 31.5 / (double) rate : 0.0;

    const auto count = (size_t) juce::jmax (0, numStates);

    if (lastInput.size() != count || lastOutput.size() != count)
    {
        lastInput.assign (count, 0.0);
        lastOutput.assign (count, 0.0);
    }
}

void DCBlocker::processChannels (float* const* channels, int numChannels, int firstState, int numSamples) noexcept
{
    jassert (firstState >= 0 && firstState + numChannels <= (int) lastInput.size());

    const auto c = coefficient;
    int ch = 0;

    for (; ch + 2 <= numChannels; ch += 2)
    {
        auto* first = channels[ch];
        auto* second = channels[ch + 1];
        const auto i = (size_t) (firstState + ch);
        auto inputA = lastInput[i], outputA = lastOutput[i];
        auto inputB = lastInput[i + 1], outputB = lastOutput[i + 1];

        for (int n = 0; n < numSamples; ++n)
        {
            const double a = first[n], b = second[n];
            outputA = c * outputA + (a - inputA);
            outputB = c * outputB + (b - inputB);
            inputA = a;
            inputB = b;
            first[n] = (float) outputA;
            second[n] = (float) outputB;
        }

        lastInput[i] = inputA;
        lastOutput[i] = outputA;
        lastInput[i + 1] = inputB;
        lastOutput[i + 1] = outputB;
    }

    for (; ch < numChannels; ++ch)
    {
        auto* samples = channels[ch];
        const auto state = firstState + ch;

        for (int n = 0; n < numSamples; ++n)
            samples[n] = (float) process (samples[n], state);
    }
}

} // namespace orvane
