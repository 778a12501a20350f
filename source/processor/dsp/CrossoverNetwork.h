#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>

namespace orvane
{

/** Splits a signal into four bands with nine Linkwitz-Riley filters.

    Low      = AP3 (AP2 (LP1 (x)))
    Low Mid  = AP3 (LP2 (HP1 (x)))
    High Mid = LP3 (HP2 (HP1 (x)))
    High     = HP3 (HP2 (HP1 (x)))

    The all-pass sections give every band the same phase response, so the four
    bands add up to an all-pass version of the input with a flat magnitude.
*/
class CrossoverNetwork
{
public:
    static constexpr int numBands = 4;
    static constexpr int numFilters = 9;

    CrossoverNetwork();

    /** Prepares every filter for the processing rate and channel count; clears their states. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears every filter's state, keeping types and cutoffs. */
    void reset() noexcept;

    /** Retunes all nine filters to the three crossover frequencies in Hz, low to high. */
    void setCrossovers (const std::array<double, 3>& frequenciesHz) noexcept;

    /** Writes the four bands of the first numSamples samples of source into bands,
        whose buffers must hold at least that many samples and source's channels.
    */
    void process (const juce::dsp::AudioBlock<const float>& source,
                  juce::AudioBuffer<float> (&bands)[numBands], int numSamples) noexcept;

    /** The cutoff a filter really uses for a crossover frequency: the filters are
        only defined below half the processing rate, so higher crossovers stay
        just under it instead of making a filter unstable.
    */
    static float usableCutoff (double frequencyHz, double processingRate) noexcept;

    juce::dsp::LinkwitzRileyFilter<float> crossoverFilters[numFilters];

private:
    double processingRate = 44100.0;
};

} // namespace orvane
