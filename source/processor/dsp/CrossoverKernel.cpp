// The scalar reference of the crossover network: bit for bit what nine
// juce::dsp::LinkwitzRileyFilter<float> sections in the same wiring compute (the
// tests hold it to them), and what the vector path is checked against.
#include "ContractionOff.h"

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
