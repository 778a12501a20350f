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

} // namespace orvane
