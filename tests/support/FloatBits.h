#pragma once

// Bit-for-bit comparison of floats and doubles, for the tests that hold two paths
// of the engine to the same output: equal values are not enough (0 and -0, NaNs).
// Not for test files compiled with AVX2 flags: an inline function they shared
// with the other tests could be the copy the linker keeps for all of them.

#include <cstdint>
#include <cstring>

namespace orvane::test
{

inline uint32_t bitsOf (float x) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

/** A double's bits, signed, so that a test can take the distance between the
    patterns of two neighbouring values. */
inline int64_t bitsOf (double x) noexcept
{
    int64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline bool sameBits (float a, float b) noexcept    { return bitsOf (a) == bitsOf (b); }

/** The index of the first of numSamples samples whose bits differ, or -1. */
inline int firstBitDifference (const float* expected, const float* actual, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (! sameBits (expected[i], actual[i]))
            return i;

    return -1;
}

} // namespace orvane::test
