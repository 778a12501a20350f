#pragma once

namespace orvane::avx2
{

/** powBracket (VectorMathAvx2.h) on four bases and one exponent, lane by lane in
    plain doubles, for tests compiled without AVX2. Call it only when
    bestSimdPath() is SimdPath::avx2. */
struct PowQuad
{
    double low[4], high[4];
    bool needsScalar[4];
};

PowQuad powBracketOfQuad (const double (&bases)[4], double exponent) noexcept;

/** The largest exponent powBracketOfQuad takes (maxPowExponent). */
extern const double powQuadMaxExponent;

} // namespace orvane::avx2
