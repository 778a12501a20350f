/*
 * Checks that CrossoverNetwork's scalar path, and its AVX2 path where bestSimdPath reports it,
 * split a signal into bands bit for bit like a reference built from JUCE Linkwitz-Riley filters.
 * One render template drives either network block by block. It retunes the crossovers as the block
 * start enters each 700-sample span, resets once at the midpoint, and runs a hook before every
 * block that picks the SIMD path. firstDifference then compares every band sample's bits and names
 * the first mismatch.
 */
#include "processor/dsp/CrossoverNetwork.h"
#include "FloatBits.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace orvane
{
namespace
{

// Bands holds one buffer per band, each sized channels by block size and overwritten every block.
constexpr int numBands = CrossoverNetwork::numBands;
using Bands = juce::AudioBuffer<float>[numBands];
using Crossovers = std::array<double, 3>;

/** The network built from nine juce::dsp::LinkwitzRileyFilter objects, run sample by
    sample and snapped to zero after every block: the output every path of
    CrossoverNetwork must give to the bit.
*/
class JuceFilterNetwork
{
public:
    JuceFilterNetwork()
    {
        using Type = juce::dsp::LinkwitzRileyFilterType;
        const Type types[] { Type::lowpass, Type::allpass, Type::allpass, Type::highpass, Type::lowpass,
                             Type::allpass, Type::highpass, Type::lowpass, Type::highpass };

        for (int i = 0; i < CrossoverNetwork::numFilters; ++i)
            f[i].setType (types[i]);
    }

    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        // setCrossovers clamps each cutoff with usableCutoff against this rate, so prepare must
        // come before setCrossovers, as render does.
        rate = spec.sampleRate;

        for (auto& filter : f)
        {
            filter.reset();
            filter.prepare (spec);
        }
    }

    void reset()
    {
        for (auto& filter : f)
            filter.reset();
    }

    void setCrossovers (const Crossovers& hz)
    {
        // This maps each filter to a crossover. Band 0 is a lowpass at the first crossover, then
        // allpasses at the second and third. Band 1 is a highpass at the first, a lowpass at the
        // second and an allpass at the third. Bands 2 and 3 share both highpasses and split at the
        // third. The allpasses give the lower bands the phase shift of the splits they skip.
        const int crossoverOf[] { 0, 1, 2, 0, 1, 2, 1, 2, 2 };

        for (int i = 0; i < CrossoverNetwork::numFilters; ++i)
            f[i].setCutoffFrequency (CrossoverNetwork::usableCutoff (hz[(size_t) crossoverOf[i]], rate));
    }

    // The outputs of f[3] and f[6] are computed once per sample and feed both branches that need
    // them. Each filter sees each channel's samples in time order.
    void process (const juce::dsp::AudioBlock<const float>& source, Bands& bands, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            for (int ch = 0; ch < (int) source.getNumChannels(); ++ch)
            {
                const auto x = source.getChannelPointer ((size_t) ch)[i];
                const auto aboveFirst = f[3].processSample (ch, x);
                const auto aboveSecond = f[6].processSample (ch, aboveFirst);

                bands[0].setSample (ch, i, f[2].processSample (ch, f[1].processSample (ch, f[0].processSample (ch, x))));
                bands[1].setSample (ch, i, f[5].processSample (ch, f[4].processSample (ch, aboveFirst)));
                bands[2].setSample (ch, i, f[7].processSample (ch, aboveSecond));
                bands[3].setSample (ch, i, f[8].processSample (ch, aboveSecond));
            }
        }

        // States are flushed once per block, the granularity the network must match.
        for (auto& filter : f)
            filter.snapToZero();
    }

private:
    juce::dsp::LinkwitzRileyFilter<float> f[CrossoverNetwork::numFilters];
    double rate = 44100.0;
};

enum class Signal { noise, impulses, sines, nonFinite };

/** A different signal in every channel, so that swapped or mixed lanes show. */
juce::AudioBuffer<float> makeSignal (Signal signal, int channels, int length, double rate)
{
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    // The generator is seeded by channel count, so the reference and every path get the same input
    // for a given render.
    juce::Random random (1234 + channels);

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);

        switch (signal)
        {
            case Signal::noise:
                for (int i = 0; i < length; ++i)
                    x[i] = (random.nextFloat() * 2.0f - 1.0f) * (ch % 2 == 0 ? 0.8f : 3.0f);
                break;

            case Signal::impulses:
                // Long silences after each impulse let the tails decay into the range snapped to zero.
                for (int i = 17 * ch; i < length; i += 1500)
                    x[i] = ch % 2 == 0 ? 1.0f : -0.25f;
                break;

            case Signal::sines:
            {
                // From low bass to just under the Nyquist frequency.
                const double frequencies[] { 31.0, 0.47 * rate, 997.0, 0.25 * rate, 5003.0 };
                // Channel ch uses frequency ch % 5, so with 8 channels, channels 5 to 7 repeat 0
                // to 2. At 48 kHz, 0.47 * rate is 22560 Hz.
                const auto w = juce::MathConstants<double>::twoPi * frequencies[ch % 5] / rate;

                for (int i = 0; i < length; ++i)
                    x[i] = (float) std::sin (w * i);
                break;
            }

            case Signal::nonFinite:
                // Noise with a NaN or an infinity in the first channel only: it must
                // not reach the other lane, and leaves the filters at the end of its block.
                for (int i = 0; i < length; ++i)
                    x[i] = random.nextFloat() - 0.5f;

                if (ch == 0)
                {
                    // At the test's length of 6000, the NaN and the infinity land at samples 2000
                    // and 4000.
                    x[length / 3] = std::numeric_limits<float>::quiet_NaN();
                    x[2 * length / 3] = std::numeric_limits<float>::infinity();
                }
                break;
        }
    }

    return buffer;
}

const char* nameOf (Signal signal)
{
    switch (signal)
    {
        case Signal::noise:     return "noise";
        case Signal::impulses:  return "impulses";
        case Signal::sines:     return "sines";
        case Signal::nonFinite: return "non-finite";
    }

    // This is not reached for any enumerator, but it keeps a return on every path.
    return "";
}

/** Crossover settings the renders step through between blocks, including ones at
    and above the highest usable cutoff. */
const Crossovers retunes[] {
    { 120.0, 1000.0, 8000.0 },
    { 40.0, 300.0, 2500.0 },
    { 500.0, 5000.0, 23400.0 },
    { 20000.0, 23000.0, 30000.0 },
    { 20.0, 20.0, 20.0 },
    { 250.0, 2000.0, 6000.0 }
};

// Retuning is checked only at block starts. With blocks of 512, tuning 1 begins at sample 1024,
// not 700. Over 6000 samples, tunings 0 to 8 use settings 0 to 5 and then 0 to 2 again.
constexpr int samplesPerRetune = 700;

enum class PathChoice { scalar, avx2, alternating };

// Describes one render: host rate, channel count, block size and test signal. The input length is
// set by the caller.
struct Render
{
    double rate;
    int channels;
    int blockSize;
    Signal signal;
};

/** Renders a signal block by block, retuning between blocks and resetting halfway. */
template <typename Network, typename BeforeBlock>
std::vector<juce::AudioBuffer<float>> render (Network& network, const Render& r,
                                               const juce::AudioBuffer<float>& input, BeforeBlock&& beforeBlock)
{
    const auto length = input.getNumSamples();
    // The spec carries rate, maximum block size and channel count, in that order.
    network.prepare ({ r.rate, (juce::uint32) r.blockSize, (juce::uint32) r.channels });

    Bands bands;

    for (auto& band : bands)
        band.setSize (r.channels, r.blockSize);

    // One full-length buffer per band collects each block's output at the block's start offset.
    std::vector<juce::AudioBuffer<float>> output (numBands, juce::AudioBuffer<float> (r.channels, length));
    // Starting at -1 forces setCrossovers before the first block.
    int tuning = -1;
    bool wasReset = false;

    for (int start = 0, block = 0; start < length; start += r.blockSize, ++block)
    {
        // The last block may be short. With 6000 samples in blocks of 512, it has 6000 - 11 * 512
        // = 368 samples.
        const auto n = juce::jmin (r.blockSize, length - start);

        if (start / samplesPerRetune != tuning)
        {
            tuning = start / samplesPerRetune;
            network.setCrossovers (retunes[(size_t) tuning % std::size (retunes)]);
        }

        // The reset falls on the first block starting at or past the midpoint. That is sample 3000
        // for blocks of 1, but 231 * 13 = 3003 for blocks of 13.
        if (! wasReset && start >= length / 2)
        {
            network.reset();
            wasReset = true;
        }

        // The hook runs after any retune or reset, just before processing, so a path switch meets
        // the states left by the previous block.
        beforeBlock (network, block);
        network.process (juce::dsp::AudioBlock<const float> (input).getSubBlock ((size_t) start, (size_t) n), bands, n);

        for (int b = 0; b < numBands; ++b)
            for (int ch = 0; ch < r.channels; ++ch)
                output[(size_t) b].copyFrom (ch, start, bands[b], ch, 0, n);
    }

    return output;
}

/** The first sample whose bits differ, or an empty string. */
std::string firstDifference (const std::vector<juce::AudioBuffer<float>>& expected,
                             const std::vector<juce::AudioBuffer<float>>& actual)
{
    for (int b = 0; b < numBands; ++b)
    {
        for (int ch = 0; ch < expected[(size_t) b].getNumChannels(); ++ch)
        {
            const auto* e = expected[(size_t) b].getReadPointer (ch);
            const auto* a = actual[(size_t) b].getReadPointer (ch);

            // A negative index means every sample of this band and channel matched.
            if (const auto i = test::firstBitDifference (e, a, expected[(size_t) b].getNumSamples()); i >= 0)
            {
                char text[128];
                // Nine significant digits are enough to print two distinct floats differently.
                std::snprintf (text, sizeof (text), "band %d, channel %d, sample %d: expected %.9g, got %.9g",
                               b, ch, i, (double) e[i], (double) a[i]);
                return text;
            }
        }
    }

    return {};
}

TEST (CrossoverNetworkSimd, EveryPathMatchesTheFrameworkFiltersToTheBit)
{
    // The scalar path is always tested. AVX2, and the run that alternates paths, are added only
    // where bestSimdPath reports AVX2.
    std::vector<PathChoice> paths { PathChoice::scalar };

    if (bestSimdPath() == SimdPath::avx2)
        paths.insert (paths.end(), { PathChoice::avx2, PathChoice::alternating });

    std::vector<Render> renders;

    // This gives 4 × 4 × 4 = 64 renders at 48 kHz. The loop below adds four more.
    for (const auto channels : { 1, 2, 3, 8 })
        for (const auto blockSize : { 1, 13, 32, 512 })
            for (const auto signal : { Signal::noise, Signal::impulses, Signal::sines, Signal::nonFinite })
                renders.push_back ({ 48000.0, channels, blockSize, signal });

    // The oversampled rate of a 48 kHz host, and 44.1 kHz, where the highest crossovers are clamped lower.
    for (const auto rate : { 96000.0, 44100.0 })
        for (const auto channels : { 2, 3 })
            renders.push_back ({ rate, channels, 64, Signal::noise });

    constexpr int length = 6000;

    for (const auto& r : renders)
    {
        SCOPED_TRACE (juce::String (r.rate) + " Hz, " + juce::String (r.channels) + " channels, blocks of "
                      + juce::String (r.blockSize) + ", " + nameOf (r.signal));

        const auto input = makeSignal (r.signal, r.channels, length, r.rate);

        // A fresh reference and a fresh network per render and path keep state from carrying
        // between them.
        JuceFilterNetwork reference;
        const auto expected = render (reference, r, input, [] (auto&, int) {});

        for (const auto path : paths)
        {
            SCOPED_TRACE (path == PathChoice::scalar ? "scalar" : path == PathChoice::avx2 ? "avx2" : "alternating");

            CrossoverNetwork network;
            const auto actual = render (network, r, input, [path] (CrossoverNetwork& n, int block)
            {
                // The alternating run uses AVX2 on odd blocks and scalar on even ones, so each
                // path must continue from the other's filter state.
                const auto avx2 = path == PathChoice::avx2 || (path == PathChoice::alternating && block % 2 == 1);
                n.setSimdPath (avx2 ? SimdPath::avx2 : SimdPath::scalar);
            });

            // Comparing strings makes a failure print the first differing band, channel and
            // sample.
            EXPECT_EQ (firstDifference (expected, actual), "");
        }
    }
}

} // namespace
} // namespace orvane
