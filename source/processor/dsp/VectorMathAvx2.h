#pragma once

// Building blocks of the AVX2 module kernels, four doubles at a time. Include this
// only from AVX2 units (after Avx2Unit.h): its inline functions are theirs alone.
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

/** The smaller of a and b: a on a tie (so minFirstOnTie (-0, +0) is -0), b where a
    is NaN, a where only b is. The scalar formulas use the scalar minFirstOnTie
    (FirstOnTie.h) with the same rules; std::fmin's tie rule depends on the build. */
inline __m256d minFirstOnTie (__m256d a, __m256d b) noexcept
{
    const auto takeB = _mm256_or_pd (_mm256_cmp_pd (b, a, _CMP_LT_OQ), _mm256_cmp_pd (a, a, _CMP_UNORD_Q));
    return select (takeB, b, a);
}

/** The larger of a and b, with the same tie and NaN rules as minFirstOnTie. */
inline __m256d maxFirstOnTie (__m256d a, __m256d b) noexcept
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
    /** log (x) for positive normal finite x, within 2^-48 relative plus 2^-53.8
        absolute. log x = k ln2 + logC + log1p (r), r = z invC - 1, with z the
        mantissa (0.7 to 1.4) and invC, logC from z's interval, so |r| < 2^-7.58;
        log1p runs to r^6 / 6. The absolute part is the rounding of logC, of
        logC + log1p and the series' tail (below 2^-55.9 outside the interval
        that holds 1); the relative part the last rounding, ln 2's rounding times
        k, and in the interval of 1 (where k = 0 and logC = 0) the series' tail,
        below 2^-48.2 of the result. */
    inline __m256d logOf (__m256d x) noexcept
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
        const auto e02 = _mm256_set_m128d (_mm_load_pd (&t.log[lanes[2]].invC), _mm_load_pd (&t.log[lanes[0]].invC));
        const auto e13 = _mm256_set_m128d (_mm_load_pd (&t.log[lanes[3]].invC), _mm_load_pd (&t.log[lanes[1]].invC));
        const auto invC = _mm256_unpacklo_pd (e02, e13);
        const auto logC = _mm256_unpackhi_pd (e02, e13);

        const auto r = _mm256_fmsub_pd (z, invC, _mm256_set1_pd (1.0));

        // log1p (r) = r + r^2 (-1/2 + r/3 + r^2 (-1/4 + r/5 - r^2/6)).
        const auto r2 = _mm256_mul_pd (r, r);
        const auto near = _mm256_fmadd_pd (r, _mm256_set1_pd (1.0 / 3.0), _mm256_set1_pd (-0.5));
        auto far = _mm256_fmadd_pd (r, _mm256_set1_pd (-1.0 / 6.0), _mm256_set1_pd (1.0 / 5.0));
        far = _mm256_fmadd_pd (r, far, _mm256_set1_pd (-1.0 / 4.0));
        const auto series = _mm256_fmadd_pd (r2, _mm256_fmadd_pd (r2, far, near), r);

        return _mm256_fmadd_pd (k, _mm256_set1_pd (0.6931471805599453), _mm256_add_pd (logC, series));
    }

    /** exp (y) for |y| < 708 (a normal result) as mantissa * 2^exponent, the
        mantissa between 0.99 and 2.01. exp (y) = 2^(kd / 128) exp (r) with
        |r| < 2^-8.5 and exp (r) - 1 to r^5 / 120 (less than 2^-60.7 left out);
        the mantissa is within half a unit in the last place plus 2^-53 relative
        (the table's rounding, none for kd = 0) of the true value. */
    struct ExpParts
    {
        __m256d mantissa;
        __m256i exponent;   // already shifted into a double's exponent field

        __m256d scaled (__m256d m) const noexcept
        {
            return _mm256_castsi256_pd (_mm256_add_epi64 (_mm256_castpd_si256 (m), exponent));
        }
    };

    inline ExpParts expOf (__m256d y) noexcept
    {
        const auto& t = vectorPowTables;
        constexpr double n = VectorPowTables::expSize;

        const auto kd = _mm256_round_pd (_mm256_mul_pd (y, _mm256_set1_pd (n / 0.6931471805599453)),
                                         _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
        const auto ki = _mm256_cvtpd_epi32 (kd);   // exact: |kd| < 2^17

        // y - kd ln2 / 128, with ln 2 in two parts: the high one has 32 bits, so
        // the first step is exact (kd times it fits a double, and is within a
        // factor of two of y or zero).
        auto r = _mm256_fnmadd_pd (kd, _mm256_set1_pd (0x1.62e42feep-1 / n), y);
        r = _mm256_fnmadd_pd (kd, _mm256_set1_pd (0x1.a39ef35793c76p-33 / n), r);

        auto p = _mm256_fmadd_pd (r, _mm256_set1_pd (1.0 / 120.0), _mm256_set1_pd (1.0 / 24.0));
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (1.0 / 6.0));
        p = _mm256_fmadd_pd (p, r, _mm256_set1_pd (0.5));
        const auto expM1 = _mm256_fmadd_pd (_mm256_mul_pd (r, r), p, r);

        alignas (16) int32_t j[4];
        _mm_store_si128 ((__m128i*) j, _mm_and_si128 (ki, _mm_set1_epi32 (VectorPowTables::expSize - 1)));
        const auto twoToJ = _mm256_setr_pd (t.twoToJ[j[0]], t.twoToJ[j[1]], t.twoToJ[j[2]], t.twoToJ[j[3]]);
        const auto exponent = _mm256_slli_epi64 (_mm256_cvtepi32_epi64 (_mm_srai_epi32 (ki, 7)), 52);
        return { _mm256_fmadd_pd (twoToJ, expM1, twoToJ), exponent };
    }
}

/** The largest exponent powBracket takes. */
constexpr double maxPowExponent = 256.0;

namespace detail
{
    inline bool allLanes (__m256d mask) noexcept    { return _mm256_movemask_pd (mask) == 0xf; }

    inline __m256d isPositiveNormal (__m256d x) noexcept
    {
        return _mm256_and_pd (_mm256_cmp_pd (x, _mm256_set1_pd (0x1p-1022), _CMP_GE_OQ),
                              _mm256_cmp_pd (x, _mm256_set1_pd (1.7976931348623157e308), _CMP_LE_OQ));
    }

    /** The power's bracket from exp (y): 4 + 64 |y| + p representable steps either
        side of the result (see powBracket), the count rounded up to an integer in
        the low bits of 2^52 + count (the extra 1 covers rounding to nearest). */
    inline Bracket powBracketAround (const ExpParts& parts, __m256d absY, __m256d p) noexcept
    {
        const auto stepCount = _mm256_fmadd_pd (absY, _mm256_set1_pd (64.0), _mm256_add_pd (p, _mm256_set1_pd (5.0 + 0x1p52)));
        const auto steps = _mm256_sub_epi64 (_mm256_castpd_si256 (stepCount), _mm256_castpd_si256 (_mm256_set1_pd (0x1p52)));
        const auto bits = _mm256_castpd_si256 (parts.scaled (parts.mantissa));
        return { _mm256_castsi256_pd (_mm256_sub_epi64 (bits, steps)), _mm256_castsi256_pd (_mm256_add_epi64 (bits, steps)) };
    }

    /** powBracket for any base: zero gives exactly 0, a result below the smallest
        subnormal 0 as well; a subnormal, infinite or NaN base, and a result that
        would be subnormal or overflow, go to the scalar code. */
    inline CheckedBracket powBracketWithSpecialCases (__m256d x, __m256d p) noexcept
    {
        const auto zero = _mm256_cmp_pd (x, _mm256_setzero_pd(), _CMP_EQ_OQ);
        const auto normal = isPositiveNormal (x);

        const auto y = _mm256_mul_pd (p, logOf (select (normal, x, _mm256_set1_pd (1.0))));
        const auto absY = absOf (y);

        const auto inRange = _mm256_cmp_pd (absY, _mm256_set1_pd (708.0), _CMP_LT_OQ);
        const auto underflowsToZero = _mm256_cmp_pd (y, _mm256_set1_pd (-746.0), _CMP_LT_OQ);
        const auto computed = _mm256_and_pd (normal, inRange);
        const auto exactZero = _mm256_or_pd (zero, _mm256_and_pd (normal, underflowsToZero));

        const auto bracket = powBracketAround (expOf (_mm256_and_pd (inRange, y)), absY, p);

        CheckedBracket result;
        result.bracket.low = _mm256_andnot_pd (exactZero, bracket.low);
        result.bracket.high = _mm256_andnot_pd (exactZero, bracket.high);
        result.needsScalar = _mm256_andnot_pd (_mm256_or_pd (computed, exactZero), allOnes());
        return result;
    }
}

/** pow (x, p) for x >= 0 (or -0) and 0 < p <= maxPowExponent, as a bracket of
    glibc's double.

    exp (p log x) in plain doubles, and a bracket as wide as the error bound of
    each lane. In units U of 2^-53 times the result, y = p log x is within
    34.3 |y| + 0.57 p + 0.01 of the true value (from logOf's bounds and the
    product's rounding); exp adds half a unit of the mantissa (at most 1 U) and
    1 U for the table's rounding; glibc is within 0.54 units in the last place,
    at most 1.08 U. A representable step of the result is at least 1 U (but for
    a negligible fraction just below a power of two), so 4 + 64 |y| + p steps
    either side hold glibc's double with room to spare. Results near 1 (|y| small)
    thus get a bracket of a few steps, which keeps formulas that subtract them
    from 1 exact; elsewhere most lanes still give one float at both ends.

    A zero base gives exactly 0, and so does a result below the smallest
    subnormal. Lanes with x subnormal, infinite or NaN, or a result that would be
    subnormal or overflow, are left to the scalar code.
*/
inline CheckedBracket powBracket (__m256d x, __m256d p) noexcept
{
    // Most quads have four positive normal bases and results in range; they skip
    // the special cases' masks.
    if (detail::allLanes (detail::isPositiveNormal (x)))
    {
        const auto y = _mm256_mul_pd (p, detail::logOf (x));
        const auto absY = absOf (y);

        if (detail::allLanes (_mm256_cmp_pd (absY, _mm256_set1_pd (708.0), _CMP_LT_OQ)))
            return { detail::powBracketAround (detail::expOf (y), absY, p), _mm256_setzero_pd() };
    }

    return detail::powBracketWithSpecialCases (x, p);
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
