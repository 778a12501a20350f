// The scalar formulas' minimum and maximum. Their tie and NaN rules are written out
// rather than left to std::fmin and std::fmax, whose tie depends on the build:
// glibc's functions return the second argument on a tie, and since the C standard
// leaves the sign of fmin (-0, +0) open, the compiler may swap the arguments or
// expand the call its own way. A tie between -0 and +0 decides the sign of a result.
// The AVX2 kernels' minFirstOnTie and maxFirstOnTie (VectorMathAvx2.h) follow the
// same rules, so that both paths give the same bits.
//
// Not for AVX2 units: they keep their own copies of what they use (Avx2Unit.h).
#pragma once

#include <cmath>

namespace orvane
{

/** The smaller of a and b: a on a tie (so minFirstOnTie (-0, +0) is -0), b when a
    is NaN, a when only b is. */
inline double minFirstOnTie (double a, double b) noexcept
{
    return (b < a || std::isnan (a)) ? b : a;
}

/** The larger of a and b, with the same tie and NaN rules as minFirstOnTie. */
inline double maxFirstOnTie (double a, double b) noexcept
{
    return (b > a || std::isnan (a)) ? b : a;
}

} // namespace orvane
