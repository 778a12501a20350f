// Called only when the CPU has AVX2 and FMA. The module formulas name their
// precision step by step, as in ModuleFormulas.h: contraction stays off, and the
// only fused multiply-adds are the power's deliberate ones.
#include "Avx2Unit.h"

#include "ModuleKernelsAvx2.h"
#include "VectorMathAvx2.h"

namespace orvane::avx2
{

namespace
{
/** Four results as floats from the lower end of a bracket, and where the upper
    end gives other floats; there, or where `needsScalar` is set, the sample goes
    to the scalar formula. */
struct Result
{
    __m128 value;
    __m128i endsDiffer;   // non-zero lanes where the ends give different floats
    __m256d needsScalar;
};

inline Result exact (__m128 value, __m256d needsScalar) noexcept    { return { value, _mm_setzero_si128(), needsScalar }; }

inline Result fromEnds (__m128 low, __m128 high, __m256d needsScalar) noexcept
{
    return { low, _mm_xor_si128 (_mm_castps_si128 (low), _mm_castps_si128 (high)), needsScalar };
}

/** The sign bit where the formulas' sign (x) is -1 (x <= 0 or NaN), zero where it
    is +1. Since rounding is symmetric, (v * sign (x)) * g equals v * g with this
    bit flipped in: one operation instead of a product. */
inline __m256d minusSignOf (__m256d x) noexcept
{
    return _mm256_andnot_pd (_mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GT_OQ), _mm256_set1_pd (-0.0));
}

/** std::abs for a float, without the standard library's inline copy. */
inline float magnitude (float x) noexcept    { return _mm_cvtss_f32 (_mm_andnot_ps (_mm_set_ss (-0.0f), _mm_set_ss (x))); }

inline __m256d notFinite (__m256d x) noexcept    { return _mm256_andnot_pd (isFinite (x), allOnes()); }

/** Runs a formula over the samples, four at a time; the last few are padded
    into a full vector. */
template <typename Formula>
void forEachQuad (float* samples, int numSamples, ScalarFormula scalar, Formula&& formula) noexcept
{
    const auto finish = [&] (float* x, __m128 input, const Result& r) noexcept
    {
        _mm_storeu_ps (x, r.value);

        const auto straddles = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (r.endsDiffer, _mm_setzero_si128()))) ^ 0xf;
        auto toScalar = straddles | _mm256_movemask_pd (r.needsScalar);

        if (toScalar != 0)
        {
            alignas (16) float in[4];
            _mm_store_ps (in, input);

            for (int lane = 0; lane < 4; ++lane, toScalar >>= 1)
                if ((toScalar & 1) != 0)
                    x[lane] = scalar.apply (scalar.coeffs, in[lane]);
        }
    };

    const auto quad = [&] (float* x) noexcept
    {
        const auto input = _mm_loadu_ps (x);
        finish (x, input, formula (_mm256_cvtps_pd (input)));
    };

    int i = 0;

    // Two quads per step, both computed before either is stored: their long
    // dependency chains overlap.
    for (; i + 8 <= numSamples; i += 8)
    {
        const auto first = _mm_loadu_ps (samples + i);
        const auto second = _mm_loadu_ps (samples + i + 4);
        const auto firstResult = formula (_mm256_cvtps_pd (first));
        const auto secondResult = formula (_mm256_cvtps_pd (second));
        finish (samples + i, first, firstResult);
        finish (samples + i + 4, second, secondResult);
    }

    for (; i + 4 <= numSamples; i += 4)
        quad (samples + i);

    if (i < numSamples)
    {
        float padded[4] {};
        const int rest = numSamples - i;

        for (int k = 0; k < rest; ++k)
            padded[k] = samples[i + k];

        quad (padded);

        for (int k = 0; k < rest; ++k)
            samples[i + k] = padded[k];
    }
}

inline bool sameBits (float a, float b) noexcept
{
    return _mm_cvtsi128_si32 (_mm_castps_si128 (_mm_set_ss (a))) == _mm_cvtsi128_si32 (_mm_castps_si128 (_mm_set_ss (b)));
}

inline bool usablePowExponent (double p) noexcept    { return p > 0.0 && p <= maxPowExponent; }

inline __m128 toFloat (__m256d x) noexcept           { return _mm256_cvtpd_ps (x); }
} // namespace

//==============================================================================
bool softClip (float* samples, int numSamples, const ModuleCoefficients::SoftClip& c, ScalarFormula scalar) noexcept
{
    if (! usablePowExponent (c.invS))
        return false;

    const auto p = _mm256_set1_pd (c.invS);
    const auto g = _mm256_set1_pd (c.gain);
    const auto one = _mm256_set1_pd (1.0);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        const auto base = _mm256_sub_pd (one, minFirstOnTie (absOf (x), one));
        const auto power = powBracket (base, p);
        const auto minus = minusSignOf (x);
        const auto at = [&] (__m256d pw) noexcept { return toFloat (_mm256_xor_pd (_mm256_mul_pd (_mm256_sub_pd (one, pw), g), minus)); };
        return fromEnds (at (power.bracket.low), at (power.bracket.high), _mm256_or_pd (power.needsScalar, notFinite (x)));
    });

    return true;
}

void hardClip (float* samples, int numSamples, const ModuleCoefficients::HardClip& c, ScalarFormula scalar) noexcept
{
    const auto limit = _mm256_set1_pd (c.o);
    const auto minusLimit = _mm256_set1_pd (-c.o);
    const auto m = _mm256_set1_pd (c.makeUp);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        const auto clipped = maxFirstOnTie (minFirstOnTie (x, limit), minusLimit);
        return exact (toFloat (_mm256_mul_pd (clipped, m)), notFinite (x));
    });
}

bool heavy (float* samples, int numSamples, const ModuleCoefficients::Heavy& c, ScalarFormula scalar) noexcept
{
    if (! usablePowExponent (c.p))
        return false;

    const auto pv = _mm256_set1_pd (c.p);
    const auto gv = _mm256_set1_pd (c.g);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        const auto power = powBracket (absOf (x), pv);
        const auto minus = minusSignOf (x);
        const auto at = [&] (__m256d pw) noexcept { return toFloat (_mm256_xor_pd (_mm256_mul_pd (pw, gv), minus)); };
        return fromEnds (at (power.bracket.low), at (power.bracket.high), _mm256_or_pd (power.needsScalar, notFinite (x)));
    });

    return true;
}

bool asym (float* samples, int numSamples, const ModuleCoefficients::Asym& c, ScalarFormula scalar) noexcept
{
    if (! usablePowExponent (c.p))
        return false;

    const auto pv = _mm256_set1_pd (c.p);
    const auto gv = _mm256_set1_pd (c.g);
    const auto one = _mm256_set1_pd (1.0);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        // x >= 0 raises x, x < 0 raises |x + 1|: one power per sample either way.
        const auto nonNegative = _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_GE_OQ);
        const auto power = powBracket (select (nonNegative, x, absOf (_mm256_add_pd (x, one))), pv);

        // s * pw with s = -1 for x <= -1: the sign bit flipped in.
        const auto minus = _mm256_andnot_pd (_mm256_cmp_pd (x, _mm256_set1_pd (-1.0), _CMP_GT_OQ), _mm256_set1_pd (-0.0));

        const auto y0At = [&] (__m256d pw) noexcept
        {
            return toFloat (select (nonNegative, pw, _mm256_sub_pd (_mm256_xor_pd (pw, minus), one)));
        };

        // Where both ends give one y0, the product with g gives one float too.
        const auto y0 = y0At (power.bracket.low);
        const auto y0High = y0At (power.bracket.high);
        const auto result = toFloat (_mm256_mul_pd (_mm256_cvtps_pd (y0), gv));

        // -0 raised to an exponent that rounds to 1 keeps its sign in glibc.
        const auto minusZero = _mm256_castsi256_pd (_mm256_cmpeq_epi64 (_mm256_castpd_si256 (x), _mm256_castpd_si256 (_mm256_set1_pd (-0.0))));
        return Result { result, _mm_xor_si128 (_mm_castps_si128 (y0), _mm_castps_si128 (y0High)),
                        _mm256_or_pd (_mm256_or_pd (power.needsScalar, notFinite (x)), minusZero) };
    });

    return true;
}

void rectify (float* samples, int numSamples, const ModuleCoefficients::Rectify& c) noexcept
{
    const float v = c.v, oneMinusV = c.oneMinusV, onePlusV = c.onePlusV;
    const auto vv = _mm256_set1_ps (v);
    const auto a = _mm256_set1_ps (oneMinusV);
    const auto b = _mm256_set1_ps (onePlusV);
    const auto signBit = _mm256_set1_ps (-0.0f);

    const auto eight = [&] (__m256 x) noexcept
    {
        return _mm256_mul_ps (_mm256_add_ps (_mm256_mul_ps (a, x), _mm256_mul_ps (_mm256_andnot_ps (signBit, x), vv)), b);
    };

    int i = 0;

    for (; i + 8 <= numSamples; i += 8)
        _mm256_storeu_ps (samples + i, eight (_mm256_loadu_ps (samples + i)));

    for (; i < numSamples; ++i)
        samples[i] = (oneMinusV * samples[i] + magnitude (samples[i]) * v) * onePlusV;
}

void fold (float* samples, int numSamples, const ModuleCoefficients::Fold& c, ScalarFormula scalar) noexcept
{
    const auto av = _mm256_set1_pd (c.a);
    const auto fv = _mm256_set1_pd (c.f);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        auto t = fmodFour (absOf (_mm256_mul_pd (x, av)));
        const auto above3 = _mm256_cmp_pd (t, _mm256_set1_pd (3.0), _CMP_GT_OQ);
        const auto above1 = _mm256_cmp_pd (t, _mm256_set1_pd (1.0), _CMP_GT_OQ);
        t = select (above3, _mm256_sub_pd (t, _mm256_set1_pd (4.0)),
                    select (above1, _mm256_sub_pd (_mm256_set1_pd (2.0), t), t));
        return exact (toFloat (_mm256_xor_pd (_mm256_mul_pd (t, fv), minusSignOf (x))), notFinite (x));
    });
}

void sineFold (float* samples, int numSamples, const ModuleCoefficients::SineFold& c, ScalarFormula scalar) noexcept
{
    const auto av = _mm256_set1_pd (c.a);
    const auto fv = _mm256_set1_pd (c.f);
    const auto sine = _mm256_set1_pd (c.sineMix);
    const auto dry = _mm256_set1_pd (c.dryMix);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        const auto finite = isFinite (x);
        const auto argument = _mm256_mul_pd (_mm256_mul_pd (select (finite, x, _mm256_setzero_pd()), av), _mm256_set1_pd (ModuleCoefficients::sineFoldHalfTurn));
        const auto s = sinBracket (argument);
        const auto dryPart = _mm256_mul_pd (x, dry);
        const auto at = [&] (__m256d sn) noexcept { return toFloat (_mm256_mul_pd (_mm256_add_pd (_mm256_mul_pd (sn, sine), dryPart), fv)); };

        return fromEnds (at (s.low), at (s.high), _mm256_andnot_pd (finite, allOnes()));
    });
}

namespace
{
/** Zero Cross's inner power, pow (x, 12.5) = x^12 sqrt (x), for floats x in
    (0, 1] (the result stays normal), as a bracket of glibc's double at a fraction
    of powBracket's cost: the powers and the root are carried as double-doubles,
    the products made exact with fused multiply-adds, so the sum is within 2^-45
    units in the last place of the true power. Where the low part is within 0.45
    units, the true power is within 0.46 units of the high part, and glibc (within
    0.54 units) gives the high part; elsewhere the bracket adds the neighbour on
    the low part's side. Every float of the form 1 - |o| was checked against
    glibc this way. */
inline Bracket powTwelveAndAHalf (__m256d x) noexcept
{
    const auto twoProduct = [] (__m256d a, __m256d b, __m256d& high, __m256d& low) noexcept
    {
        high = _mm256_mul_pd (a, b);
        low = _mm256_fmsub_pd (a, b, high);
    };

    // (aHigh + aLow) (bHigh + bLow), dropping aLow bLow (below 2^-104 relative).
    const auto product = [&] (__m256d aHigh, __m256d aLow, __m256d bHigh, __m256d bLow, __m256d& high, __m256d& low) noexcept
    {
        __m256d p, e;
        twoProduct (aHigh, bHigh, p, e);
        e = _mm256_fmadd_pd (aHigh, bLow, e);
        e = _mm256_fmadd_pd (aLow, bHigh, e);
        high = _mm256_add_pd (p, e);
        low = _mm256_add_pd (_mm256_sub_pd (p, high), e);
    };

    const auto x2 = _mm256_mul_pd (x, x);   // exact: x has 24 bits
    __m256d x4High, x4Low, x8High, x8Low, x12High, x12Low;
    twoProduct (x2, x2, x4High, x4Low);
    product (x4High, x4Low, x4High, x4Low, x8High, x8Low);
    product (x8High, x8Low, x4High, x4Low, x12High, x12Low);

    // sqrt (x) = root + (x - root^2) / (2 root), the remainder exact by FMA.
    const auto root = _mm256_sqrt_pd (x);
    const auto rootLow = _mm256_div_pd (_mm256_mul_pd (_mm256_fnmadd_pd (root, root, x), _mm256_set1_pd (0.5)), root);

    __m256d high, low;
    product (x12High, x12Low, root, rootLow, high, low);

    const auto unit = _mm256_sub_pd (high, stepPositive (high, -1));
    const auto uncertain = _mm256_cmp_pd (absOf (low), _mm256_mul_pd (unit, _mm256_set1_pd (0.45)), _CMP_GT_OQ);
    const auto down = _mm256_and_pd (uncertain, _mm256_cmp_pd (low, _mm256_setzero_pd(), _CMP_LT_OQ));
    const auto up = _mm256_and_pd (uncertain, _mm256_cmp_pd (low, _mm256_setzero_pd(), _CMP_GT_OQ));
    const auto bits = _mm256_castpd_si256 (high);   // all-ones lanes are -1 as integers
    return { _mm256_castsi256_pd (_mm256_add_epi64 (bits, _mm256_castpd_si256 (down))),
             _mm256_castsi256_pd (_mm256_sub_epi64 (bits, _mm256_castpd_si256 (up))) };
}

/** Zero Cross's samples whose inner power has a bracket of two doubles: the outer
    power is needed at both ends, and these few go through it four at a time once
    four have gathered, instead of running it twice for every quad. */
class ZeroCrossRetries
{
public:
    ZeroCrossRetries (float* samplesToUse, __m256d exponentToUse, ScalarFormula scalarToUse) noexcept
        : samples (samplesToUse), exponent (exponentToUse), scalar (scalarToUse) {}

    /** Queues a sample: its input, o, the outer argument's upper end, and the
        float already written from the lower end. */
    void add (int index, float input, double o, double argumentHigh, float fromLow) noexcept
    {
        entries[count++] = { index, input, o, argumentHigh, fromLow };

        if (count == capacity)
            flush();
    }

    /** Settles the queued samples: where the upper end gives another float, the
        scalar formula decides. */
    void flush() noexcept
    {
        if (count == 0)
            return;

        alignas (32) double o[capacity], argument[capacity];

        for (int k = 0; k < capacity; ++k)
        {
            const auto& e = entries[k < count ? k : 0];
            o[k] = e.o;
            argument[k] = e.argumentHigh;
        }

        const auto outer = powBracket (_mm256_load_pd (argument), exponent);
        alignas (16) float fromHigh[capacity];
        _mm_store_ps (fromHigh, _mm256_cvtpd_ps (_mm256_mul_pd (outer.bracket.high, _mm256_load_pd (o))));
        const int needsScalar = _mm256_movemask_pd (outer.needsScalar);

        for (int k = 0; k < count; ++k)
        {
            const auto& e = entries[k];

            if ((needsScalar & (1 << k)) != 0 || ! sameBits (fromHigh[k], e.fromLow))
                samples[e.index] = scalar.apply (scalar.coeffs, e.input);
        }

        count = 0;
    }

private:
    static constexpr int capacity = 4;

    struct Entry
    {
        int index;
        float input;
        double o, argumentHigh;
        float fromLow;
    };

    float* samples;
    __m256d exponent;
    ScalarFormula scalar;
    Entry entries[capacity];
    int count = 0;
};
} // namespace

bool zeroCross (float* samples, int numSamples, const ModuleCoefficients::ZeroCross& c, ScalarFormula scalar) noexcept
{
    if (! usablePowExponent (c.exponent))
        return false;

    const auto rv = _mm256_set1_pd (c.r);
    const auto minusR = _mm256_set1_pd (-c.r);
    const auto divisor = _mm256_set1_pd (c.oneMinusR);
    const auto e = _mm256_set1_pd (c.exponent);
    const auto one = _mm256_set1_pd (1.0);
    ZeroCrossRetries retries (samples, e, scalar);

    // A quad in two stages, the inner power and then the outer one, so that two
    // quads' stages can be interleaved: each power is a long dependency chain.
    struct Quad
    {
        __m128 input;
        __m256d xd, od, inside;
        Bracket inner;
        __m256d argumentLow, argumentHigh;
    };

    const auto innerStage = [&] (const float* x) noexcept
    {
        Quad q;
        q.input = _mm_loadu_ps (x);
        q.xd = _mm256_cvtps_pd (q.input);
        const auto clamped = minFirstOnTie (maxFirstOnTie (q.xd, minusR), rv);
        const auto o = toFloat (_mm256_div_pd (_mm256_sub_pd (q.xd, clamped), divisor));
        q.od = _mm256_cvtps_pd (o);
        q.inside = _mm256_and_pd (_mm256_cmp_pd (q.od, _mm256_set1_pd (-1.0), _CMP_GT_OQ),
                                  _mm256_cmp_pd (q.od, one, _CMP_LT_OQ));

        // The inner power's bracket maps onto a bracket of the outer power's
        // argument (1 - a falls as a rises), and the outer power rises with it.
        // Mostly the inner bracket is one double, and so is the argument.
        const auto base = _mm256_cvtps_pd (_mm_sub_ps (_mm_set1_ps (1.0f), _mm_andnot_ps (_mm_set1_ps (-0.0f), o)));
        q.inner = powTwelveAndAHalf (select (q.inside, base, one));
        q.argumentLow = _mm256_sub_pd (one, q.inner.high);
        q.argumentHigh = _mm256_sub_pd (one, q.inner.low);
        return q;
    };

    const auto outerStage = [&] (float* x, int index, int valid, const Quad& q, const CheckedBracket& outer) noexcept
    {
        const auto at = [&] (__m256d pw) noexcept { return toFloat (select (q.inside, _mm256_mul_pd (pw, q.od), q.od)); };
        const auto low = at (outer.bracket.low);
        const auto high = at (outer.bracket.high);
        _mm_storeu_ps (x, low);

        const auto needsScalar = _mm256_or_pd (notFinite (q.xd), _mm256_and_pd (q.inside, outer.needsScalar));
        const auto twoArguments = _mm256_and_pd (q.inside, _mm256_cmp_pd (q.argumentLow, q.argumentHigh, _CMP_NEQ_UQ));
        const auto straddles = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_xor_si128 (_mm_castps_si128 (low), _mm_castps_si128 (high)),
                                                                                     _mm_setzero_si128()))) ^ 0xf;
        const int toScalar = (straddles | _mm256_movemask_pd (needsScalar)) & valid;
        const int toRetry = _mm256_movemask_pd (twoArguments) & ~toScalar & valid;

        if ((toScalar | toRetry) == 0)
            return;

        alignas (16) float in[4], fromLow[4];
        alignas (32) double oLanes[4], highLanes[4];
        _mm_store_ps (in, q.input);
        _mm_store_ps (fromLow, low);
        _mm256_store_pd (oLanes, q.od);
        _mm256_store_pd (highLanes, q.argumentHigh);

        for (int lane = 0; lane < 4; ++lane)
        {
            if ((toScalar & (1 << lane)) != 0)
                x[lane] = scalar.apply (scalar.coeffs, in[lane]);
            else if ((toRetry & (1 << lane)) != 0)
                retries.add (index + lane, in[lane], oLanes[lane], highLanes[lane], fromLow[lane]);
        }
    };

    const auto quad = [&] (float* x, int index, int valid) noexcept
    {
        const auto q = innerStage (x);
        outerStage (x, index, valid, q, powBracket (q.argumentLow, e));
    };

    int i = 0;

    for (; i + 8 <= numSamples; i += 8)
    {
        const auto first = innerStage (samples + i);
        const auto second = innerStage (samples + i + 4);
        const auto firstOuter = powBracket (first.argumentLow, e);
        const auto secondOuter = powBracket (second.argumentLow, e);
        outerStage (samples + i, i, 0xf, first, firstOuter);
        outerStage (samples + i + 4, i + 4, 0xf, second, secondOuter);
    }

    for (; i + 4 <= numSamples; i += 4)
        quad (samples + i, i, 0xf);

    if (i < numSamples)
    {
        // The padded lanes write to a copy; only the real ones are queued, and
        // their retries land in the samples by index.
        // Flushed first, so that none of the queued results is written before
        // the copy back.
        retries.flush();
        float padded[4] {};
        const int rest = numSamples - i;

        for (int k = 0; k < rest; ++k)
            padded[k] = samples[i + k];

        quad (padded, i, (1 << rest) - 1);

        for (int k = 0; k < rest; ++k)
            samples[i + k] = padded[k];
    }

    retries.flush();
    return true;
}

void bitCrush (float* samples, int numSamples, const ModuleCoefficients::BitCrush& c, ScalarFormula scalar) noexcept
{
    const auto qv = _mm256_set1_pd (c.q);

    forEachQuad (samples, numSamples, scalar, [&] (__m256d x) noexcept
    {
        return exact (toFloat (_mm256_mul_pd (roundHalfAway (_mm256_div_pd (x, qv)), qv)), notFinite (x));
    });
}

void sampleDivide (float* samples, int numSamples, const double* k, const double* oneMinusK,
                   const int* triggers, int numTriggers, float& held) noexcept
{
    float h = held;

    // Between two triggers the held sample is one value, and the samples are
    // independent of each other.
    for (int t = 0, start = 0; t <= numTriggers; ++t)
    {
        const int end = t < numTriggers ? triggers[t] + 1 : numSamples;
        const float nextHeld = t < numTriggers ? samples[end - 1] : h;   // the trigger's input, before its output replaces it
        const auto hv = _mm256_set1_pd ((double) h);
        int i = start;

        for (; i + 4 <= end; i += 4)
        {
            const auto input = _mm256_cvtps_pd (_mm_loadu_ps (samples + i));
            const auto mixed = _mm256_add_pd (_mm256_mul_pd (hv, _mm256_loadu_pd (k + i)), _mm256_mul_pd (_mm256_loadu_pd (oneMinusK + i), input));
            _mm_storeu_ps (samples + i, _mm256_cvtpd_ps (mixed));
        }

        for (; i < end; ++i)
            samples[i] = (float) ((double) h * k[i] + oneMinusK[i] * (double) samples[i]);

        h = nextHeld;
        start = end;
    }

    held = h;
}

void dcOffset (float* samples, int numSamples, const ModuleCoefficients::DcOffset& c) noexcept
{
    const double offset = c.offset;
    const auto ov = _mm256_set1_pd (offset);
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (samples + i, _mm256_cvtpd_ps (_mm256_add_pd (_mm256_cvtps_pd (_mm_loadu_ps (samples + i)), ov)));

    for (; i < numSamples; ++i)
        samples[i] = (float) ((double) samples[i] + offset);
}

void multiply (float* samples, int numSamples, double factor) noexcept
{
    const auto fv = _mm256_set1_pd (factor);
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
        _mm_storeu_ps (samples + i, _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_cvtps_pd (_mm_loadu_ps (samples + i)), fv)));

    for (; i < numSamples; ++i)
        samples[i] = (float) ((double) samples[i] * factor);
}

void multiplyPair (float* first, float* second, int numSamples, double firstFactor, double secondFactor) noexcept
{
    const auto firstVector = _mm256_set1_pd (firstFactor);
    const auto secondVector = _mm256_set1_pd (secondFactor);
    const auto scale = [] (float* x, __m256d factor) noexcept
    {
        _mm_storeu_ps (x, _mm256_cvtpd_ps (_mm256_mul_pd (_mm256_cvtps_pd (_mm_loadu_ps (x)), factor)));
    };

    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
    {
        scale (first + i, firstVector);
        scale (second + i, secondVector);
    }

    for (; i < numSamples; ++i)
    {
        first[i] = (float) ((double) first[i] * firstFactor);
        second[i] = (float) ((double) second[i] * secondFactor);
    }
}

} // namespace orvane::avx2
