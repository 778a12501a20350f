#pragma once

#include "LinkwitzRileyKernel.h"

namespace orvane
{

/** The crossover network's nine filters for one channel, or one channel per lane of a
    vector Value: the coefficients of the three crossovers and every filter's state.

    Low      = AP3 (AP2 (LP1 (x)))
    Low Mid  = AP3 (LP2 (HP1 (x)))
    High Mid = LP3 (HP2 (HP1 (x)))
    High     = HP3 (HP2 (HP1 (x)))
*/
template <typename Value>
struct CrossoverLanes
{
    static constexpr int numCrossovers = 3;
    static constexpr int numFilters = 9;
    static constexpr int numBands = 4;

    LinkwitzRileyCoefficients<Value> crossovers[numCrossovers];
    LinkwitzRileyState<Value> filters[numFilters];

    /** One sample through the network into the four bands, low to high. */
    void processSample (Value x, Value (&bands)[numBands]) noexcept
    {
        using T = LinkwitzRileyType;
        const auto& c = crossovers;
        auto& f = filters;

        const auto aboveFirst = processLinkwitzRiley<T::highpass> (c[0], f[3], x);
        const auto aboveSecond = processLinkwitzRiley<T::highpass> (c[1], f[6], aboveFirst);

        bands[0] = processLinkwitzRiley<T::allpass> (c[2], f[2],
                       processLinkwitzRiley<T::allpass> (c[1], f[1],
                           processLinkwitzRiley<T::lowpass> (c[0], f[0], x)));
        bands[1] = processLinkwitzRiley<T::allpass> (c[2], f[5],
                       processLinkwitzRiley<T::lowpass> (c[1], f[4], aboveFirst));
        bands[2] = processLinkwitzRiley<T::lowpass> (c[2], f[7], aboveSecond);
        bands[3] = processLinkwitzRiley<T::highpass> (c[2], f[8], aboveSecond);
    }
};

/** The coefficients of the three crossovers, low to high. */
struct CrossoverCoefficients
{
    LinkwitzRileyCoefficients<float> crossovers[CrossoverLanes<float>::numCrossovers];
};

/** The network's state for one channel between blocks. */
struct CrossoverChannelState
{
    LinkwitzRileyState<float> filters[CrossoverLanes<float>::numFilters];
};

/** Where one channel's four bands go, low to high. */
struct CrossoverBandPointers
{
    float* bands[CrossoverLanes<float>::numBands];
};

/** Runs numSamples samples of one channel through the network, carrying its state over. */
void processCrossoverChannel (const CrossoverCoefficients& coefficients, CrossoverChannelState& state,
                              const float* input, const CrossoverBandPointers& output, int numSamples) noexcept;

/** The same for two channels at once, side by side in SSE registers that each hold two
    filters of both channels; the result is processCrossoverChannel's for each channel,
    to the bit. Compiled for AVX2: only call it when the CPU has AVX2.
*/
void processCrossoverPairAvx2 (const CrossoverCoefficients& coefficients,
                               CrossoverChannelState& firstState, CrossoverChannelState& secondState,
                               const float* firstInput, const float* secondInput,
                               const CrossoverBandPointers& firstOutput, const CrossoverBandPointers& secondOutput,
                               int numSamples) noexcept;

} // namespace orvane
