#pragma once

// Building blocks of the AVX2 module kernels, four doubles at a time. Include this
// only from translation units compiled for AVX2 and FMA (ModuleKernelsAvx2.cpp):
// the code runs only after bestSimdPath() found both on the CPU.
//
// The kernels must give exactly the floats the scalar formulas give with glibc.
// Where a vector function cannot promise glibc's double (pow, sin), it returns a
// bracket [low, high] that provably holds glibc's double; the kernel evaluates
// its remaining (monotonic) steps at both ends, and where the two floats differ it
// hands the sample to the scalar formula. Everything here is exact IEEE
// arithmetic, with fused multiply-adds only where written out as such.

#include "VectorPowTables.h"

#include <immintrin.h>
#include <cstdint>

extern "C" __m256d _ZGVdN4v_sin (__m256d) noexcept;   // glibc's libmvec, AVX2 variant

namespace orvane::avx2
{

/** Where glibc's double lies: low <= glibc <= high. */
struct Bracket
{
    __m256d low, high;
};

/** A bracket, and the lanes the vector code does not handle at all. */
struct CheckedBracket
{
    Bracket bracket;
    __m256d needsScalar;   // all-ones lanes
};

inline __m256d allOnes() noexcept                     { return _mm256_castsi256_pd (_mm256_set1_epi64x (-1)); }
inline __m256d absOf (__m256d x) noexcept             { return _mm256_andnot_pd (_mm256_set1_pd (-0.0), x); }
inline __m256d select (__m256d mask, __m256d ifTrue, __m256d ifFalse) noexcept
                                                      { return _mm256_blendv_pd (ifFalse, ifTrue, mask); }

/** Moves positive finite doubles by a number of representable steps (+1 is the next larger double). */
inline __m256d stepPositive (__m256d x, int64_t steps) noexcept
{
    return _mm256_castsi256_pd (_mm256_add_epi64 (_mm256_castpd_si256 (x), _mm256_set1_epi64x (steps)));
}

/** Lanes that are neither infinite nor NaN. */
inline __m256d isFinite (__m256d x) noexcept
{
    return _mm256_cmp_pd (absOf (x), _mm256_set1_pd (1.7976931348623157e308), _CMP_LE_OQ);
}

/** glibc's fmin: the first argument on a tie (so fmin (-0, +0) is -0), the other
    one when an argument is NaN. */
inline __m256d fminLikeGlibc (__m256d a, __m256d b) noexcept
{
    const auto takeB = _mm256_or_pd (_mm256_cmp_pd (b, a, _CMP_LT_OQ), _mm256_cmp_pd (a, a, _CMP_UNORD_Q));
    return select (takeB, b, a);
}

/** glibc's fmax, with the same tie and NaN rules as fminLikeGlibc. */
inline __m256d fmaxLikeGlibc (__m256d a, __m256d b) noexcept
{
    const auto takeB = _mm256_or_pd (_mm256_cmp_pd (b, a, _CMP_GT_OQ), _mm256_cmp_pd (a, a, _CMP_UNORD_Q));
    return select (takeB, b, a);
}

/** std::round for finite doubles: halves away from zero, the sign of zero kept.
    x - trunc (x) is exact for every double, so the half-step test is too. */
inline __m256d roundHalfAway (__m256d x) noexcept
{
    const auto truncated = _mm256_round_pd (x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const auto fraction = _mm256_sub_pd (x, truncated);
    const auto up = _mm256_cmp_pd (absOf (fraction), _mm256_set1_pd (0.5), _CMP_GE_OQ);
    const auto awayFromZero = _mm256_or_pd (_mm256_set1_pd (1.0), _mm256_and_pd (x, _mm256_set1_pd (-0.0)));
    return select (up, _mm256_add_pd (truncated, awayFromZero), truncated);
}

/** std::fmod (x, 4.0) for finite x >= 0. floor (x / 4) is exact, and so is
    x - 4 * floor (x / 4): below 4 it is x itself, from 2 on x's last place is a
    multiple of 2^-51, fine enough for every multiple of it below 4, and where
    x's last place exceeds 4 both sides are 0. */
inline __m256d fmodFour (__m256d x) noexcept
{
    const auto quotient = _mm256_floor_pd (_mm256_mul_pd (x, _mm256_set1_pd (0.25)));
    return _mm256_sub_pd (x, _mm256_mul_pd (quotient, _mm256_set1_pd (4.0)));
}

//==============================================================================
namespace detail
{
    // ln 2 in two parts; the high part has 32 significant bits, so that k times it
    // is exact for every exponent k of a double (and for k / 128 below).
    constexpr double ln2High = 0x1.62e42feep-1;
    constexpr double ln2Low  = 0x1.a39ef35793c76p-33;

    /** a + b = sum + error exactly. */
    inline void twoSum (__m256d a, __m256d b, __m256d& sum, __m256d& error) noexcept
    {
        sum = _mm256_add_pd (a, b);
        const auto bVirtual = _mm256_sub_pd (sum, a);
        const auto aVirtual = _mm256_sub_pd (sum, bVirtual);
        error = _mm256_add_pd (_mm256_sub_pd (a, aVirtual), _mm256_sub_pd (b, bVirtual));
    }

    /** log (x) as high + low, for positive normal finite x, with an absolute error
        of about 2^-66 (plus 2^-100 relative). */
    inline void logTwoPart (__m256d x, __m256d& high, __m256d& low) noexcept
    {
        const auto& t = vectorPowTables;
        const auto ix = _mm256_castpd_si256 (x);
        const auto tmp = _mm256_sub_epi64 (ix, _mm256_set1_epi64x ((int64_t) VectorPowTables::logOffset));
        const auto index = _mm256_and_si256 (_mm256_srli_epi64 (tmp, 45), _mm256_set1_epi64x (VectorPowTables::logSize - 1));

        // The exponent k is tmp's top 12 bits, signed.
        const auto kBits = _mm256_srli_epi64 (tmp, 52);
        const auto k64 = _mm256_sub_epi64 (_mm256_xor_si256 (kBits, _mm256_set1_epi64x (0x800)), _mm256_set1_epi64x (0x800));
        const auto k32 = _mm256_castsi256_si128 (_mm256_permutevar8x32_epi32 (k64, _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6)));
        const auto k = _mm256_cvtepi32_pd (k32);

        const auto z = _mm256_castsi256_pd (_mm256_sub_epi64 (ix, _mm256_and_si256 (tmp, _mm256_set1_epi64x ((int64_t) (0xfffULL << 52)))));
        alignas (32) int64_t lanes[4];
        _mm256_store_si256 ((__m256i*) lanes, index);
        const auto e0 = _mm256_load_pd (&t.log[lanes[0]].invC), e1 = _mm256_load_pd (&t.log[lanes[1]].invC);
        const auto e2 = _mm256_load_pd (&t.log[lanes[2]].invC), e3 = _mm256_load_pd (&t.log[lanes[3]].invC);
        const auto low01 = _mm256_unpacklo_pd (e0, e1), high01 = _mm256_unpackhi_pd (e0, e1);
        const auto low23 = _mm256_unpacklo_pd (e2, e3), high23 = _mm256_unpackhi_pd (e2, e3);
        const auto invC = _mm256_permute2f128_pd (low01, low23, 0x20);
        const auto logCHigh = _mm256_permute2f128_pd (high01, high23, 0x20);
        const auto logCLow = _mm256_permute2f128_pd (low01, low23, 0x31);

        // r = z * invC - 1 exactly, as r + rLow: the product in two parts, and the
        // product minus 1 is exact (it lies between 0.5 and 2).
        const auto product = _mm256_mul_pd (z, invC);
        const auto productLow = _mm256_fmsub_pd (z, invC, product);
        const auto rSum = _mm256_sub_pd (product, _mm256_set1_pd (1.0));
        const auto r = _mm256_add_pd (rSum, productLow);
        const auto rLow = _mm256_add_pd (_mm256_sub_pd (rSum, r), productLow);

        // log1p (r + rLow) for |r| < 2^-7.9: r - r^2 / 2 in two parts, the rest of
        // the series (to r^8; r^9 / 9 is below 2^-73) in plain doubles.
        const auto square = _mm256_mul_pd (r, r);
        const auto squareLow = _mm256_fmsub_pd (r, r, square);
        const auto minusHalfSquare = _mm256_mul_pd (_mm256_set1_pd (-0.5), square);
        __m256d series, seriesError;
        twoSum (r, minusHalfSquare, series, seriesError);

        auto tail = _mm256_set1_pd (-1.0 / 8.0);
        tail = _mm256_fmadd_pd (tail, r, _mm256_set1_pd (1.0 / 7.0));
        tail = _mm256_fmadd_pd (tail, r, _mm256_set1_pd (-1.0 / 6.0));
        tail = _mm256_fmadd_pd (tail, r, _mm256_set1_pd (1.0 / 5.0));
        tail = _mm256_fmadd_pd (tail, r, _mm256_set1_pd (-1.0 / 4.0));
        tail = _mm256_fmadd_pd (tail, r, _mm256_set1_pd (1.0 / 3.0));

        auto small = _mm256_add_pd (rLow, seriesError);
        small = _mm256_fnmadd_pd (_mm256_set1_pd (0.5), squareLow, small);
        small = _mm256_fnmadd_pd (r, rLow, small);
        small = _mm256_fmadd_pd (tail, _mm256_mul_pd (square, r), small);

        // + k ln 2 + logC
        __m256d a, aError, b, bError;
        twoSum (_mm256_mul_pd (k, _mm256_set1_pd (ln2High)), logCHigh, a, aError);
        twoSum (a, series, b, bError);
        auto lowSum = _mm256_add_pd (aError, bError);
        lowSum = _mm256_add_pd (lowSum, _mm256_add_pd (_mm256_mul_pd (k, _mm256_set1_pd (ln2Low)), logCLow));
        lowSum = _mm256_add_pd (lowSum, small);

        // |b| is far above |lowSum| (b is 0 only for x = 1, where lowSum is too),
        // so the fast form of the error-free sum holds.
        high = _mm256_add_pd (b, lowSum);
        low = _mm256_sub_pd (lowSum, _mm256_sub_pd (high, b));
    }

    /** exp (high + low) for |high| < 708 (a normal result) as mantissa * 2^exponent:
        mantissa (between 0.99 and 2.01) is within 0.52 units in the last place,
        and mantissa + residual within about 0.02 units of the true value. */
    struct ExpParts
    {
        __m256d mantissa, residual;
        __m256i exponent;   // already shifted into a double's exponent field

        __m256d scaled (__m256d m) const noexcept
        {
            return _mm256_castsi256_pd (_mm256_add_epi64 (_mm256_castpd_si256 (m), exponent));
        }
    };

    inline ExpParts expTwoPart (__m256d high, __m256d low) noexcept
    {
        const auto& t = vectorPowTables;
        constexpr double n = VectorPowTables::expSize;

        const auto kd = _mm256_round_pd (_mm256_mul_pd (high, _mm256_set1_pd (n / 0.6931471805599453)),
                                         _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const auto ki = _mm256_cvtpd_epi32 (kd);   // exact: |kd| < 2^17

        // high - kd ln2 / 128: kd times the 32-bit part is exact, and so is the
        // difference (the two are within a factor of two, or kd is 0).
        auto r = _mm256_sub_pd (high, _mm256_mul_pd (kd, _mm256_set1_pd (ln2High / n)));
        r = _mm256_add_pd (r, _mm256_sub_pd (low, _mm256_mul_pd (kd, _mm256_set1_pd (ln2Low / n))));

        // exp (r) - 1 for |r| < 2^-8.4, to r^6 / 720 (r^7 / 5040 is below 2^-71).
        auto p = _mm256_set1_pd (1.0 / 720.0);
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (1.0 / 120.0));
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (1.0 / 24.0));
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (1.0 / 6.0));
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (0.5));
        const auto expM1 = _mm256_fmadd_pd (_mm256_mul_pd (r, r), p, r);

        alignas (16) int32_t j[4];
        _mm_store_si128 ((__m128i*) j, _mm_and_si128 (ki, _mm_set1_epi32 (VectorPowTables::expSize - 1)));
        const auto pair02 = _mm256_set_m128d (_mm_load_pd (&t.twoToJ[j[2]].high), _mm_load_pd (&t.twoToJ[j[0]].high));
        const auto pair13 = _mm256_set_m128d (_mm_load_pd (&t.twoToJ[j[3]].high), _mm_load_pd (&t.twoToJ[j[1]].high));
        const auto tHigh = _mm256_unpacklo_pd (pair02, pair13);
        const auto tLow = _mm256_unpackhi_pd (pair02, pair13);
        const auto tail = _mm256_fmadd_pd (tHigh, expM1, tLow);
        const auto mantissa = _mm256_add_pd (tHigh, tail);

        // tHigh >= |tail|, so the rounding error of that sum is exact (Fast2Sum).
        const auto residual = _mm256_add_pd (_mm256_sub_pd (tHigh, mantissa), tail);
        const auto exponent = _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm_srai_epi32 (ki, 7)), 52);
        return { mantissa, residual, exponent };
    }
}

/** pow (x, p) for x >= 0 (or -0) and finite p > 0, as a bracket of glibc's double.

    exp (p log x) with log x in two parts and the product p log x made exact with
    a fused multiply-add; the result is within 0.53 units in the last place of the
    true power, glibc's within 0.54 (its source states that bound), so glibc's
    double is this one or a neighbour. Exact results (0 and 1) have a bracket of
    one value. Lanes with x subnormal, infinite or NaN, or a result that would be
    subnormal or overflow, are left to the scalar code.

    With `narrow`, the bracket is this double alone wherever the unrounded value
    lies within 0.42 units of it (most lanes): the error before rounding is below
    0.04 units for exponents up to 150, so the true power is within 0.46 units of
    it, and glibc's rounding cannot reach a neighbour. Elsewhere the bracket is
    this double and the neighbour on the residual's side.
*/
template <bool narrow = false>
inline CheckedBracket powBracket (__m256d x, __m256d p) noexcept
{
    const auto zero = _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_EQ_OQ);
    const auto one = _mm256_cmp_pd (x, _mm256_set1_pd (1.0), _CMP_EQ_OQ);
    const auto normal = _mm256_and_pd (_mm256_cmp_pd (x, _mm256_set1_pd (0x1p-1022), _CMP_GE_OQ),
                                       _mm256_cmp_pd (x, _mm256_set1_pd (1.7976931348623157e308), _CMP_LE_OQ));

    __m256d logHigh, logLow;
    detail::logTwoPart (select (normal, x, _mm256_set1_pd (1.0)), logHigh, logLow);

    const auto yHigh = _mm256_mul_pd (p, logHigh);
    const auto yLow = _mm256_fmadd_pd (p, logLow, _mm256_fmsub_pd (p, logHigh, yHigh));

    const auto inRange = _mm256_cmp_pd (absOf (yHigh), _mm256_set1_pd (708.0), _CMP_LT_OQ);
    const auto underflowsToZero = _mm256_cmp_pd (yHigh, _mm256_set1_pd (-746.0), _CMP_LT_OQ);
    const auto computed = _mm256_and_pd (normal, inRange);

    const auto parts = detail::expTwoPart (select (inRange, yHigh, _mm256_setzero_pd()), select (inRange, yLow, _mm256_setzero_pd()));
    const auto exactZero = _mm256_or_pd (zero, _mm256_and_pd (normal, underflowsToZero));

    __m256d low, high;

    if constexpr (narrow)
    {
        // The unit below the mantissa is never larger than the one above.
        const auto unit = _mm256_sub_pd (parts.mantissa, stepPositive (parts.mantissa, -1));
        const auto uncertain = _mm256_cmp_pd (absOf (parts.residual), _mm256_mul_pd (unit, _mm256_set1_pd (0.42)), _CMP_GT_OQ);
        const auto down = _mm256_and_pd (uncertain, _mm256_cmp_pd (parts.residual, _mm256_setzero_pd(), _CMP_LT_OQ));
        const auto up = _mm256_and_pd (uncertain, _mm256_cmp_pd (parts.residual, _mm256_setzero_pd(), _CMP_GT_OQ));
        const auto bits = _mm256_castpd_si256 (parts.mantissa);   // all-ones lanes are -1 as integers
        low = parts.scaled (_mm256_castsi256_pd (_mm256_add_epi64 (bits, _mm256_castpd_si256 (down))));
        high = parts.scaled (_mm256_castsi256_pd (_mm256_sub_epi64 (bits, _mm256_castpd_si256 (up))));
    }
    else
    {
        low = parts.scaled (stepPositive (parts.mantissa, -1));
        high = parts.scaled (stepPositive (parts.mantissa, 1));
    }

    CheckedBracket result;
    result.bracket.low = select (one, _mm256_set1_pd (1.0), select (exactZero, _mm256_setzero_pd(), low));
    result.bracket.high = select (one, _mm256_set1_pd (1.0), select (exactZero, _mm256_setzero_pd(), high));
    result.needsScalar = _mm256_andnot_pd (_mm256_or_pd (_mm256_or_pd (zero, one), _mm256_or_pd (computed, exactZero)), allOnes());
    return result;
}

/** sin (x) for finite x as a bracket of glibc's double. libmvec's sin is within
    a few units in the last place (up to 3 apart from glibc's over the module's
    range); the bracket allows 8 steps either side. */
inline Bracket sinBracket (__m256d x) noexcept
{
    constexpr int64_t steps = 8;
    const auto s = _ZGVdN4v_sin (x);
    const auto sBits = _mm256_castpd_si256 (s);
    const auto a = _mm256_castsi256_pd (_mm256_sub_epi64 (sBits, _mm256_set1_epi64x (steps)));
    const auto b = _mm256_castsi256_pd (_mm256_add_epi64 (sBits, _mm256_set1_epi64x (steps)));

    // Stepping the bits moves towards zero for one of a and b and away for the
    // other, whatever the sign; a zero sine (from a zero argument) is exact.
    const auto isZero = _mm256_cmp_pd (s, _mm256_setzero_pd(), _CMP_EQ_OQ);
    return { select (isZero, s, _mm256_min_pd (a, b)), select (isZero, s, _mm256_max_pd (a, b)) };
}

} // namespace orvane::avx2
