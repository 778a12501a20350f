/*
 * Splits each block into four bands with nine Linkwitz-Riley filters driven by three stored
 * cutoffs. prepare() sets the rate and gives every channel a fresh state. setCrossovers() clamps
 * the cutoffs and recomputes the coefficients that process() reads. process() runs channel pairs
 * on AVX2 and the rest one at a time, then snaps all states to zero.
 */
#include "CrossoverNetwork.h"

namespace orvane
{

namespace
{
    // juce::dsp::LinkwitzRileyFilter's cutoff before anyone sets one.
    constexpr float initialCutoff = 2000.0f;

    /** juce::dsp::LinkwitzRileyFilter's coefficients, with its types at every step. */
    LinkwitzRileyCoefficients<float> coefficientsFor (float cutoffHz, double sampleRate) noexcept
    {
        // For 2000 Hz at 44100 Hz: g = tan (0.14248) ≈ 0.1434, R2 ≈ 1.4142 and h = 1 / (1 + 0.2029
        // + 0.0206) ≈ 0.8174.
        const auto g = (float) std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate);
        const auto R2 = (float) std::sqrt (2.0);
        const auto h = (float) (1.0 / (1.0 + R2 * g + g * g));
        return { g, R2, h };
    }
}

CrossoverNetwork::CrossoverNetwork()
{
    cutoffs.fill (initialCutoff);
    // Computed at the default 44100 Hz until prepare() supplies the real rate.
    updateCoefficients();
}

void CrossoverNetwork::prepare (const juce::dsp::ProcessSpec& spec)
{
    processingRate = spec.sampleRate;
    // The cutoffs stay as set; only their coefficients follow the new rate.
    updateCoefficients();
    // Replaces every state with a zeroed one, one per prepared channel, so prepare() also clears
    // all filters.
    channelStates.assign (spec.numChannels, {});
}

void CrossoverNetwork::reset() noexcept
{
    std::fill (channelStates.begin(), channelStates.end(), CrossoverChannelState {});
}

void CrossoverNetwork::setCrossovers (const std::array<double, 3>& frequenciesHz) noexcept
{
    for (size_t c = 0; c < cutoffs.size(); ++c)
    {
        // Frequencies above 0.49 of the rate are clamped: 30000 Hz at 48000 Hz becomes 23520 Hz.
        cutoffs[c] = usableCutoff (frequenciesHz[c], processingRate);
        jassert (juce::isPositiveAndBelow (cutoffs[c], (float) (processingRate * 0.5)));
    }

    updateCoefficients();
}

float CrossoverNetwork::usableCutoff (double frequencyHz, double rate) noexcept
{
    return (float) juce::jmin (frequencyHz, rate * 0.49);
}

void CrossoverNetwork::updateCoefficients() noexcept
{
    for (int c = 0; c < numCrossovers; ++c)
        coefficients.crossovers[c] = coefficientsFor (cutoffs[(size_t) c], processingRate);
}

void CrossoverNetwork::process (const juce::dsp::AudioBlock<const float>& source,
                                juce::AudioBuffer<float> (&bands)[numBands], int numSamples) noexcept
{
    const auto numChannels = (int) source.getNumChannels();
    jassert ((size_t) numChannels <= channelStates.size());

    const auto input = [&source] (int ch) { return source.getChannelPointer ((size_t) ch); };
    const auto output = [&bands] (int ch)
    {
        CrossoverBandPointers pointers;

        for (int b = 0; b < numBands; ++b)
            pointers.bands[b] = bands[b].getWritePointer (ch);

        return pointers;
    };

    int ch = 0;

    // AVX2 takes channels two at a time: with three channels it handles 0 and 1, and the loop
    // below finishes channel 2. On the scalar path ch stays 0, so that loop takes every channel.
    if (simdPath == SimdPath::avx2)
        for (; ch + 1 < numChannels; ch += 2)
            processCrossoverPairAvx2 (coefficients, channelStates[(size_t) ch], channelStates[(size_t) ch + 1],
                                      input (ch), input (ch + 1), output (ch), output (ch + 1), numSamples);

    for (; ch < numChannels; ++ch)
        processCrossoverChannel (coefficients, channelStates[(size_t) ch], input (ch), output (ch), numSamples);

    // Runs once per block, after every channel, at the same point where the JUCE filter's block
    // processing snaps its states.
    snapStatesToZero();
}

void CrossoverNetwork::snapStatesToZero() noexcept
{
    // What juce::dsp::LinkwitzRileyFilter's own block processing does after every
    // block: util::snapToZero on each state. On Intel that sets every value not
    // beyond +-1e-8 (NaN too) to zero; here without a branch, so that the states
    // are snapped in vectors instead of through a compare and jump each.
   #if JUCE_INTEL
    const auto snapped = [] (float x) noexcept { return (x < -1.0e-8f || x > 1.0e-8f) ? x : 0.0f; };

    for (auto& channel : channelStates)
    {
        for (auto& filter : channel.filters)
        {
            filter.s1 = snapped (filter.s1);
            filter.s2 = snapped (filter.s2);
            filter.s3 = snapped (filter.s3);
            filter.s4 = snapped (filter.s4);
        }
    }
   #else
    for (auto& channel : channelStates)
        for (auto& filter : channel.filters)
            for (auto* s : { &filter.s1, &filter.s2, &filter.s3, &filter.s4 })
                juce::dsp::util::snapToZero (*s);
   #endif
}

} // namespace orvane
