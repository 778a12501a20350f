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

    void copy (juce::AudioBuffer<float>& dest, const juce::dsp::AudioBlock<const float>& source, int numSamples) noexcept
    {
        for (int ch = 0; ch < (int) source.getNumChannels(); ++ch)
            juce::FloatVectorOperations::copy (dest.getWritePointer (ch), source.getChannelPointer ((size_t) ch), numSamples);
    }

    void copy (juce::AudioBuffer<float>& dest, const juce::AudioBuffer<float>& source, int numChannels, int numSamples) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (dest.getWritePointer (ch), source.getReadPointer (ch), numSamples);
    }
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

    const auto run = [&] (int filterIndex, juce::AudioBuffer<float>& band)
    {
        auto block = juce::dsp::AudioBlock<float> (band).getSubsetChannelBlock (0, (size_t) numChannels)
                                                         .getSubBlock (0, (size_t) numSamples);
        crossoverFilters[filterIndex].process (juce::dsp::ProcessContextReplacing<float> (block));
    };

    copy (bands[0], source, numSamples);
    run (0, bands[0]);
    run (1, bands[0]);
    run (2, bands[0]);

    copy (bands[1], source, numSamples);
    run (3, bands[1]);
    copy (bands[2], bands[1], numChannels, numSamples);
    run (4, bands[1]);
    run (5, bands[1]);

    run (6, bands[2]);
    copy (bands[3], bands[2], numChannels, numSamples);
    run (7, bands[2]);
    run (8, bands[3]);
}

} // namespace orvane
