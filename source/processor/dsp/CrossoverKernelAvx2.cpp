// The crossover network for two channels at once, called only on CPUs with AVX2
// and FMA; its results must equal the scalar reference's.
#include "Avx2Unit.h"

#include "CrossoverKernel.h"

#include <immintrin.h>

namespace orvane
{

namespace
{
    /** Four floats in an SSE register: the two channels of the pair, each for two filters. */
    struct Quad
    {
        __m128 lanes;

        static Quad of (float a, float b, float c, float d) noexcept    { return { _mm_setr_ps (a, b, c, d) }; }
        static Quad broadcast (float value) noexcept                      { return { _mm_set1_ps (value) }; }
        static Quad zero() noexcept                                       { return { _mm_setzero_ps() }; }

        /** The first two lanes of low and the last two of high. */
        static Quad pick (Quad low, Quad high) noexcept
        {
            return { _mm_shuffle_ps (low.lanes, high.lanes, _MM_SHUFFLE (3, 2, 1, 0)) };
        }

        /** The last two lanes moved down, zeros above them. */
        Quad upperHalf() const noexcept    { return { _mm_movehl_ps (_mm_setzero_ps(), lanes) }; }

        /** The first two lanes repeated. */
        Quad lowerHalfTwice() const noexcept    { return { _mm_movelh_ps (lanes, lanes) }; }

        friend Quad operator+ (Quad a, Quad b) noexcept    { return { _mm_add_ps (a.lanes, b.lanes) }; }
        friend Quad operator- (Quad a, Quad b) noexcept    { return { _mm_sub_ps (a.lanes, b.lanes) }; }
        friend Quad operator* (Quad a, Quad b) noexcept    { return { _mm_mul_ps (a.lanes, b.lanes) }; }
    };

    using Coefficients = LinkwitzRileyCoefficients<Quad>;
    using State = LinkwitzRileyState<Quad>;
    using Filters = LinkwitzRileyState<float>[CrossoverLanes<float>::numFilters];

    Coefficients broadcast (const LinkwitzRileyCoefficients<float>& c) noexcept
    {
        return { Quad::broadcast (c.g), Quad::broadcast (c.R2), Quad::broadcast (c.h) };
    }

    /** Two filters of both channels: lanes 0 and 1 hold filter a, lanes 2 and 3 filter b;
        a negative index leaves those lanes at zero. */
    struct QuadSlot
    {
        int a, b;

        // A filter's four states are four floats in a row: one load or store
        // each, and a transpose between filters and states.
        static_assert (sizeof (LinkwitzRileyState<float>) == 4 * sizeof (float));

        State join (const Filters& first, const Filters& second) const noexcept
        {
            const auto load = [] (const Filters& filters, int index) noexcept
            {
                return index < 0 ? _mm_setzero_ps() : _mm_loadu_ps (&filters[index].s1);
            };

            const auto aLow = _mm_unpacklo_ps (load (first, a), load (second, a));    // s1 s1 s2 s2
            const auto aHigh = _mm_unpackhi_ps (load (first, a), load (second, a));   // s3 s3 s4 s4
            const auto bLow = _mm_unpacklo_ps (load (first, b), load (second, b));
            const auto bHigh = _mm_unpackhi_ps (load (first, b), load (second, b));

            return { { _mm_movelh_ps (aLow, bLow) }, { _mm_movehl_ps (bLow, aLow) },
                     { _mm_movelh_ps (aHigh, bHigh) }, { _mm_movehl_ps (bHigh, aHigh) } };
        }

        void split (const State& state, Filters& first, Filters& second) const noexcept
        {
            const auto a12 = _mm_unpacklo_ps (state.s1.lanes, state.s2.lanes);   // first: s1 s2, second: s1 s2
            const auto a34 = _mm_unpacklo_ps (state.s3.lanes, state.s4.lanes);
            const auto b12 = _mm_unpackhi_ps (state.s1.lanes, state.s2.lanes);
            const auto b34 = _mm_unpackhi_ps (state.s3.lanes, state.s4.lanes);

            if (a >= 0)
            {
                _mm_storeu_ps (&first[a].s1, _mm_movelh_ps (a12, a34));
                _mm_storeu_ps (&second[a].s1, _mm_movehl_ps (a34, a12));
            }

            if (b >= 0)
            {
                _mm_storeu_ps (&first[b].s1, _mm_movelh_ps (b12, b34));
                _mm_storeu_ps (&second[b].s1, _mm_movehl_ps (b34, b12));
            }
        }
    };

    // The nine filters (numbered as in CrossoverLanes) in five registers. Filters side by
    // side share their crossover, and each register's input is a previous one's output as
    // it stands (or half of it), so almost nothing needs rearranging between them.
    constexpr QuadSlot splitLow { 0, 3 };       // LP1 | HP1 on the input
    constexpr QuadSlot secondStage { 1, 4 };    // AP2 after LP1 | LP2 after HP1
    constexpr QuadSlot lowBandsEnd { 2, 5 };    // AP3 | AP3: Low | Low Mid
    constexpr QuadSlot aboveSecond { 6, -1 };   // HP2 after HP1
    constexpr QuadSlot splitHigh { 7, 8 };      // LP3 | HP3: High Mid | High
    constexpr int numSlots = 5;
    constexpr QuadSlot slots[numSlots] { splitLow, secondStage, lowBandsEnd, aboveSecond, splitHigh };
}

void processCrossoverPairAvx2 (const CrossoverCoefficients& coefficients,
                               CrossoverChannelState& firstState, CrossoverChannelState& secondState,
                               const float* firstInput, const float* secondInput,
                               const CrossoverBandPointers& firstOutput, const CrossoverBandPointers& secondOutput,
                               int numSamples) noexcept
{
    const auto c1 = broadcast (coefficients.crossovers[0]);
    const auto c2 = broadcast (coefficients.crossovers[1]);
    const auto c3 = broadcast (coefficients.crossovers[2]);

    State s[numSlots];

    for (int i = 0; i < numSlots; ++i)
        s[i] = slots[i].join (firstState.filters, secondState.filters);

    auto& [lowSplit, second, lowEnd, above, highSplit] = s;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = Quad::of (firstInput[i], secondInput[i], firstInput[i], secondInput[i]);

        // Each filter's operations are processLinkwitzRiley's; the all-pass lanes of the
        // second stage get zeros for the section they do not have, so its state stays zero.
        const auto a1 = processLinkwitzRileySection (c1, lowSplit.s1, lowSplit.s2, x);
        const auto a2 = processLinkwitzRileySection (c1, lowSplit.s3, lowSplit.s4, Quad::pick (a1.yL, a1.yH));
        const auto lowAndAboveFirst = Quad::pick (a2.yL, a2.yH);

        const auto b1 = processLinkwitzRileySection (c2, second.s1, second.s2, lowAndAboveFirst);
        const auto b2 = processLinkwitzRileySection (c2, second.s3, second.s4, Quad::pick (Quad::zero(), b1.yL));
        const auto secondOut = Quad::pick (linkwitzRileyAllpass (c2, b1), b2.yL);

        const auto lowBands = linkwitzRileyAllpass (c3, processLinkwitzRileySection (c3, lowEnd.s1, lowEnd.s2, secondOut));

        const auto d1 = processLinkwitzRileySection (c2, above.s1, above.s2, lowAndAboveFirst.upperHalf());
        const auto d2 = processLinkwitzRileySection (c2, above.s3, above.s4, d1.yH);

        const auto e1 = processLinkwitzRileySection (c3, highSplit.s1, highSplit.s2, d2.yH.lowerHalfTwice());
        const auto e2 = processLinkwitzRileySection (c3, highSplit.s3, highSplit.s4, Quad::pick (e1.yL, e1.yH));
        const auto highBands = Quad::pick (e2.yL, e2.yH);

        alignas (16) float out[8];
        _mm_store_ps (out, lowBands.lanes);
        _mm_store_ps (out + 4, highBands.lanes);

        for (int b = 0; b < CrossoverLanes<float>::numBands; ++b)
        {
            firstOutput.bands[b][i] = out[2 * b];
            secondOutput.bands[b][i] = out[2 * b + 1];
        }
    }

    for (int i = 0; i < numSlots; ++i)
        slots[i].split (s[i], firstState.filters, secondState.filters);
}

} // namespace orvane
