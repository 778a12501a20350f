#include "CrossoverNetwork.h"

namespace orvane
{

namespace
{
    using FilterType = juce::dsp::LinkwitzRileyFilterType;

    struct FilterRole
    {
        FilterType type;
        int crossover;   // 0 to 2, low to high
    };

    constexpr FilterRole roles[CrossoverNetwork::numFilters] {
        { FilterType::lowpass,  0 }, { FilterType::allpass,  1 }, { FilterType::allpass, 2 },   // Low
        { FilterType::highpass, 0 },                                                             // above crossover 1
        { FilterType::lowpass,  1 }, { FilterType::allpass,  2 },                                // Low Mid
        { FilterType::highpass, 1 },                                                             // above crossover 2
        { FilterType::lowpass,  2 },                                                             // High Mid
        { FilterType::highpass, 2 }                                                              // High
    };
}

CrossoverNetwork::CrossoverNetwork()
{
    for (int i = 0; i < numFilters; ++i)
        crossoverFilters[i].setType (roles[i].type);
}

void CrossoverNetwork::prepare (const juce::dsp::ProcessSpec& spec)
{
    processingRate = spec.sampleRate;

    for (auto& filter : crossoverFilters)
    {
        filter.reset();
        filter.prepare (spec);
    }
}

void CrossoverNetwork::reset() noexcept
{
    for (auto& filter : crossoverFilters)
        filter.reset();
}

void CrossoverNetwork::setCrossovers (const std::array<double, 3>& frequenciesHz) noexcept
{
    for (int i = 0; i < numFilters; ++i)
        crossoverFilters[i].setCutoffFrequency (usableCutoff (frequenciesHz[(size_t) roles[i].crossover], processingRate));
}

float CrossoverNetwork::usableCutoff (double frequencyHz, double rate) noexcept
{
    return (float) juce::jmin (frequencyHz, rate * 0.49);
}

void CrossoverNetwork::process (const juce::dsp::AudioBlock<const float>& source,
                                juce::AudioBuffer<float> (&bands)[numBands], int numSamples) noexcept
{
    const auto numChannels = (int) source.getNumChannels();
    auto& f = crossoverFilters;

    // Each filter's recursion is one long chain of dependent operations. Running
    // a whole band through one filter at a time leaves the processor waiting on
    // that chain; taking every filter and channel one sample at a time lets the
    // chains overlap. Every filter still sees exactly the samples it would see
    // filtering whole blocks, so the result is the same to the bit.
    float* const* out[numBands];

    for (int b = 0; b < numBands; ++b)
        out[b] = bands[b].getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = source.getChannelPointer ((size_t) ch)[i];
            const auto aboveFirst = f[3].processSample (ch, x);
            const auto aboveSecond = f[6].processSample (ch, aboveFirst);

            out[0][ch][i] = f[2].processSample (ch, f[1].processSample (ch, f[0].processSample (ch, x)));
            out[1][ch][i] = f[5].processSample (ch, f[4].processSample (ch, aboveFirst));
            out[2][ch][i] = f[7].processSample (ch, aboveSecond);
            out[3][ch][i] = f[8].processSample (ch, aboveSecond);
        }
    }

    // What the filters' own block processing does after every block.
    for (auto& filter : crossoverFilters)
        filter.snapToZero();
}

} // namespace orvane
