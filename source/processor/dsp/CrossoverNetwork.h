#pragma once

#include "CrossoverKernel.h"
#include "SimdPath.h"

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>

namespace orvane
{

/** Splits a signal into four bands with nine fourth-order Linkwitz-Riley filters.

    Low      = AP3 (AP2 (LP1 (x)))
    Low Mid  = AP3 (LP2 (HP1 (x)))
    High Mid = LP3 (HP2 (HP1 (x)))
    High     = HP3 (HP2 (HP1 (x)))

    The all-pass sections give every band the same phase response, so the four
    bands add up to an all-pass version of the input with a flat magnitude.

    Every filter computes exactly what juce::dsp::LinkwitzRileyFilter<float> would,
    on either SimdPath.
*/
class CrossoverNetwork
{
public:
    static constexpr int numBands = CrossoverLanes<float>::numBands;
    static constexpr int numFilters = CrossoverLanes<float>::numFilters;

    CrossoverNetwork();

    /** Prepares every filter for the processing rate and channel count; clears their states. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears every filter's state, keeping the cutoffs. */
    void reset() noexcept;

    /** Retunes all nine filters to the three crossover frequencies in Hz, low to high. */
    void setCrossovers (const std::array<double, 3>& frequenciesHz) noexcept;

    /** Chooses the implementation process() runs; both give the same output to the
        bit. avx2 falls back to scalar where the CPU (described by cpu) or the
        build lacks it. */
    void setSimdPath (SimdPath newPath, CpuFeatures cpu = CpuFeatures::ofThisCpu()) noexcept
    {
        simdPath = usableSimdPath (newPath, cpu);
    }

    /** The implementation process() runs. */
    SimdPath getSimdPath() const noexcept           { return simdPath; }

    /** Writes the four bands of the first numSamples samples of source into bands,
        whose buffers must hold at least that many samples and source's channels,
        which must not be more than prepared for.
    */
    void process (const juce::dsp::AudioBlock<const float>& source,
                  juce::AudioBuffer<float> (&bands)[numBands], int numSamples) noexcept;

    /** The cutoff a filter really uses for a crossover frequency: the filters are
        only defined below half the processing rate, so higher crossovers stay
        just under it instead of making a filter unstable.
    */
    static float usableCutoff (double frequencyHz, double processingRate) noexcept;

private:
    static constexpr int numCrossovers = CrossoverLanes<float>::numCrossovers;

    void updateCoefficients() noexcept;
    void snapStatesToZero() noexcept;

    double processingRate = 44100.0;
    std::array<float, numCrossovers> cutoffs;
    CrossoverCoefficients coefficients;
    std::vector<CrossoverChannelState> channelStates;
    SimdPath simdPath = bestSimdPath();
};

} // namespace orvane
