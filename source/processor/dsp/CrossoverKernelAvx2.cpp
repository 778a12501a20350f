// Compiled with AVX2 enabled and only called on CPUs that have it; its results
// must equal the scalar reference's. Nothing here may be shared with the other
// files (no inline functions or templates they also instantiate), or the linker
// could keep this file's AVX2 copy for everyone.
#include "ContractionOff.h"

#include "CrossoverKernel.h"

#include <immintrin.h>
#include <type_traits>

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

    /** Two Quads side by side in an AVX register: two filter sections that do not
        wait for each other run as one. */
    struct Octet
    {
        __m256 lanes;

        static Octet of (Quad low, Quad high) noexcept    { return { _mm256_set_m128 (high.lanes, low.lanes) }; }
        static Octet broadcast (float value) noexcept     { return { _mm256_set1_ps (value) }; }

        Quad low() const noexcept     { return { _mm256_castps256_ps128 (lanes) }; }
        Quad high() const noexcept    { return { _mm256_extractf128_ps (lanes, 1) }; }

        friend Octet operator+ (Octet a, Octet b) noexcept    { return { _mm256_add_ps (a.lanes, b.lanes) }; }
        friend Octet operator- (Octet a, Octet b) noexcept    { return { _mm256_sub_ps (a.lanes, b.lanes) }; }
        friend Octet operator* (Octet a, Octet b) noexcept    { return { _mm256_mul_ps (a.lanes, b.lanes) }; }
    };

    using Coefficients = LinkwitzRileyCoefficients<Quad>;
    using State = LinkwitzRileyState<Quad>;
    using Filters = LinkwitzRileyState<float>[CrossoverLanes<float>::numFilters];

    template <typename Value>
    LinkwitzRileyCoefficients<Value> broadcast (const LinkwitzRileyCoefficients<float>& c) noexcept
    {
        return { Value::broadcast (c.g), Value::broadcast (c.R2), Value::broadcast (c.h) };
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
    const auto c1 = broadcast<Quad> (coefficients.crossovers[0]);
    const auto c2 = broadcast<Octet> (coefficients.crossovers[1]);
    const auto c3 = broadcast<Octet> (coefficients.crossovers[2]);
    const auto c3Quad = broadcast<Quad> (coefficients.crossovers[2]);

    State s[numSlots];

    for (int i = 0; i < numSlots; ++i)
        s[i] = slots[i].join (firstState.filters, secondState.filters);

    auto& [lowSplit, second, lowEnd, above, highSplit] = s;

    // Filters that take the same input, or inputs ready at the same time, share an
    // AVX register: the second step's filters (second | above), and the first
    // sections of the last step (lowEnd | highSplit); lowEnd uses no second section.
    LinkwitzRileyState<Octet> secondAndAbove { Octet::of (second.s1, above.s1), Octet::of (second.s2, above.s2),
                                               Octet::of (second.s3, above.s3), Octet::of (second.s4, above.s4) };
    auto lastStepS1 = Octet::of (lowEnd.s1, highSplit.s1);
    auto lastStepS2 = Octet::of (lowEnd.s2, highSplit.s2);

    // A sample goes through the network in six steps, each one filter section
    // (or two side by side). A section's recursion waits a couple of dozen cycles
    // per sample, and a sample's steps wait for each other, so the loop runs step 1
    // of sample t, step 2 of sample t - 1, ... step 6 of sample t - 5 together: the
    // steps of one pass do not wait for each other, and their recursions overlap.
    // Every filter still sees its samples in order, with processLinkwitzRiley's
    // operations. The steps run last to first, so that each takes the value the
    // step before it left in the previous pass; the all-pass lanes of the second
    // crossover get zeros for the section they do not have, so its state stays zero.
    Quad afterA1, lowAndAboveFirst, secondAllpass, lowBands, highSplitInput;
    Octet secondSections, lastInput;

    const auto step1 = [&] (int i) noexcept
    {
        const auto x = Quad::of (firstInput[i], secondInput[i], firstInput[i], secondInput[i]);
        const auto a1 = processLinkwitzRileySection (c1, lowSplit.s1, lowSplit.s2, x);
        afterA1 = Quad::pick (a1.yL, a1.yH);
    };

    const auto step2 = [&]() noexcept
    {
        const auto a2 = processLinkwitzRileySection (c1, lowSplit.s3, lowSplit.s4, afterA1);
        lowAndAboveFirst = Quad::pick (a2.yL, a2.yH);
    };

    const auto step3 = [&]() noexcept   // second (AP2 | LP2) on LP1 | HP1, above (HP2) on HP1
    {
        const auto first = processLinkwitzRileySection (c2, secondAndAbove.s1, secondAndAbove.s2,
                                                        Octet::of (lowAndAboveFirst, lowAndAboveFirst.upperHalf()));
        secondAllpass = linkwitzRileyAllpass (c2, first).low();
        secondSections = Octet::of (Quad::pick (Quad::zero(), first.yL.low()), first.yH.high());
    };

    const auto step4 = [&]() noexcept
    {
        const auto next = processLinkwitzRileySection (c2, secondAndAbove.s3, secondAndAbove.s4, secondSections);
        lastInput = Octet::of (Quad::pick (secondAllpass, next.yL.low()), next.yH.high().lowerHalfTwice());
    };

    const auto step5 = [&]() noexcept   // lowEnd (AP3 | AP3) on the second crossover's outputs, highSplit (LP3 | HP3) on HP2
    {
        const auto first = processLinkwitzRileySection (c3, lastStepS1, lastStepS2, lastInput);
        lowBands = linkwitzRileyAllpass (c3, first).low();
        highSplitInput = Quad::pick (first.yL.high(), first.yH.high());
    };

    const auto step6 = [&] (int i) noexcept
    {
        const auto e2 = processLinkwitzRileySection (c3Quad, highSplit.s3, highSplit.s4, highSplitInput);
        const auto highBands = Quad::pick (e2.yL, e2.yH);

        alignas (16) float out[8];
        _mm_store_ps (out, lowBands.lanes);
        _mm_store_ps (out + 4, highBands.lanes);

        for (int b = 0; b < CrossoverLanes<float>::numBands; ++b)
        {
            firstOutput.bands[b][i] = out[2 * b];
            secondOutput.bands[b][i] = out[2 * b + 1];
        }
    };

    // The steps from `first` to `last` (0 to 5, fixed when compiled) of pass t.
    const auto pass = [&] (int t, auto first, auto last) noexcept
    {
        constexpr int from = decltype (first)::value, to = decltype (last)::value;

        if constexpr (from <= 5 && 5 <= to) step6 (t - 5);
        if constexpr (from <= 4 && 4 <= to) step5();
        if constexpr (from <= 3 && 3 <= to) step4();
        if constexpr (from <= 2 && 2 <= to) step3();
        if constexpr (from <= 1 && 1 <= to) step2();
        if constexpr (from <= 0) step1 (t);
    };

    using S0 = std::integral_constant<int, 0>;
    using S1 = std::integral_constant<int, 1>;
    using S2 = std::integral_constant<int, 2>;
    using S3 = std::integral_constant<int, 3>;
    using S4 = std::integral_constant<int, 4>;
    using S5 = std::integral_constant<int, 5>;

    if (numSamples < 5)
    {
        // Too short to fill the pipeline: each sample through all six steps.
        for (int t = 0; t < numSamples; ++t)
        {
            step1 (t);
            step2();
            step3();
            step4();
            step5();
            step6 (t);
        }
    }
    else
    {
        // The first passes start the steps one by one, the last ones finish them.
        pass (0, S0{}, S0{});
        pass (1, S0{}, S1{});
        pass (2, S0{}, S2{});
        pass (3, S0{}, S3{});
        pass (4, S0{}, S4{});

        for (int t = 5; t < numSamples; ++t)
            pass (t, S0{}, S5{});

        pass (numSamples, S1{}, S5{});
        pass (numSamples + 1, S2{}, S5{});
        pass (numSamples + 2, S3{}, S5{});
        pass (numSamples + 3, S4{}, S5{});
        pass (numSamples + 4, S5{}, S5{});
    }

    second = { secondAndAbove.s1.low(), secondAndAbove.s2.low(), secondAndAbove.s3.low(), secondAndAbove.s4.low() };
    above = { secondAndAbove.s1.high(), secondAndAbove.s2.high(), secondAndAbove.s3.high(), secondAndAbove.s4.high() };
    lowEnd.s1 = lastStepS1.low();
    lowEnd.s2 = lastStepS2.low();
    highSplit.s1 = lastStepS1.high();
    highSplit.s2 = lastStepS2.high();

    for (int i = 0; i < numSlots; ++i)
        slots[i].split (s[i], firstState.filters, secondState.filters);
}

} // namespace orvane
