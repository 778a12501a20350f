// The scalar reference of the crossover network. Contraction stays off whatever
// the build flags: a fused multiply-add would round differently from the filters
// this network replaced and from the vector path.
#if defined (__clang__)
 #pragma clang fp contract (off)
#elif defined (__GNUC__)
 #pragma GCC optimize ("fp-contract=off")
#endif

#include "CrossoverKernel.h"

namespace orvane
{

void processCrossoverChannel (const CrossoverCoefficients& coefficients, CrossoverChannelState& state,
                              const float* input, const CrossoverBandPointers& output, int numSamples) noexcept
{
    CrossoverLanes<float> lanes;

    for (int c = 0; c < lanes.numCrossovers; ++c)
        lanes.crossovers[c] = coefficients.crossovers[c];

    for (int f = 0; f < lanes.numFilters; ++f)
        lanes.filters[f] = state.filters[f];

    for (int i = 0; i < numSamples; ++i)
    {
        float out[lanes.numBands];
        lanes.processSample (input[i], out);

        for (int b = 0; b < lanes.numBands; ++b)
            output.bands[b][i] = out[b];
    }

    for (int f = 0; f < lanes.numFilters; ++f)
        state.filters[f] = lanes.filters[f];
}

} // namespace orvane
