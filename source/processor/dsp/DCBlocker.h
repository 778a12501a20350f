#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace orvane
{

/** A first-order DC-blocking filter, y[n] = x[n] - x[n-1] + R * y[n-1], with a
    separate state for each band and channel.

    R = 1 - 31.5 / rate puts the -3 dB corner at about 5 Hz at any processing
    rate, so a step decays to half in 22 ms whether or not the engine oversamples.
    The recursion runs in double precision because, with the pole this close
    to 1, it amplifies rounding errors by about 1 / (1 - R): 2800 times at 88.2 kHz.

    Not copyable; prepare() is the only call that allocates.
*/
class DCBlocker
{
public:
    DCBlocker() = default;

    /** Sets the coefficient for a processing rate in Hz and makes room for
        numStates independent states.

        When the number of states is unchanged the states are kept, so that a
        change of processing rate (the oversampling switch) moves the corner
        without a click; otherwise all states start from zero.
    */
    void prepare (int rate, int numStates);

    /** Zeroes one state. */
    void reset (int index) noexcept
    {
        jassert (juce::isPositiveAndBelow (index, (int) lastInput.size()));

        lastInput[(size_t) index] = 0.0;
        lastOutput[(size_t) index] = 0.0;
    }

    /** Filters one sample with the given state and returns the result. */
    double process (double x, int index) noexcept
    {
        jassert (juce::isPositiveAndBelow (index, (int) lastInput.size()));

        const auto i = (size_t) index;
        const auto y = coefficient * lastOutput[i] + (x - lastInput[i]);
        lastInput[i] = x;
        lastOutput[i] = y;
        return y;
    }

    /** Filters numSamples samples of each channel in place, channel ch with state
        firstState + ch: the same as process() sample by sample, channel by channel.
        Channels run two at a time, so that one recursion's latency hides the other's.
    */
    void processChannels (float* const* channels, int numChannels, int firstState, int numSamples) noexcept;

private:
    double coefficient = 1.0 - 1.0 / 2800.0;  // the value for 88200 Hz
    std::vector<double> lastInput  = std::vector<double> (2, 0.0);
    std::vector<double> lastOutput = std::vector<double> (2, 0.0);

    JUCE_DECLARE_NON_COPYABLE (DCBlocker)
};

} // namespace orvane
