// The vector power's brackets against glibc's pow, lane by lane: every bracket
// must hold glibc's double, zeros must be exact, and results near 1 must keep a
// bracket of a few steps (Soft Clip and Asym subtract them from 1). The cases
// skip on CPUs without AVX2 and FMA.

#include "VectorPowQuad.h"

#include "processor/dsp/SimdPath.h"
#include "FloatBits.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace
{
using namespace orvane::avx2;

using orvane::test::bitsOf;

struct Lane
{
    double low, high;
    bool needsScalar;
};

Lane powLane (double x, double p)
{
    const double bases[4] { x, x, x, x };
    const auto quad = powBracketOfQuad (bases, p);
    return { quad.low[0], quad.high[0], quad.needsScalar[0] };
}

struct PowRange
{
    const char* name;
    double (*base) (std::mt19937_64&);
    double (*exponent) (std::mt19937_64&);
};

void PrintTo (const PowRange& range, std::ostream* os)    { *os << range.name; }

double unit (std::mt19937_64& rng)    { return std::uniform_real_distribution<double> (0.0, 1.0) (rng); }

double anyFloat (std::mt19937_64& rng)   // every positive finite float, by bit pattern
{
    for (;;)
    {
        const auto bits = (uint32_t) rng() & 0x7fffffffu;
        float x;
        std::memcpy (&x, &bits, sizeof (x));

        if (std::isfinite (x))
            return x;
    }
}

const PowRange powRanges[] = {
    { "Heavy and Asym: any float, exponents 0.01 to 1",
      anyFloat, [] (std::mt19937_64& rng) { return 1.0 - 0.99 * unit (rng); } },
    { "Soft Clip: bases just below 1, exponents 1 to 100",
      [] (std::mt19937_64& rng) { return (double) (1.0f - (float) std::exp2 (-24.0 * unit (rng))); },
      [] (std::mt19937_64& rng) { return 1.0 + 99.0 * unit (rng); } },
    { "Asym: doubles within 2^-30 of 1 either side, exponents 0.01 to 1",
      [] (std::mt19937_64& rng) { return 1.0 + (unit (rng) - 0.5) * std::exp2 (-30.0 * unit (rng)); },
      [] (std::mt19937_64& rng) { return 1.0 - 0.99 * unit (rng); } },
    { "Zero Cross: bases in (0, 1], exponents up to 150",
      [] (std::mt19937_64& rng) { return std::exp2 (-40.0 * unit (rng)); },
      [] (std::mt19937_64& rng) { return 150.0 * unit (rng) + 1.0e-3; } },
    { "results near overflow and underflow, exponents up to the largest",
      [] (std::mt19937_64& rng) { return unit (rng) < 0.5 ? std::exp2 (-1074.0 * unit (rng)) : std::exp2 (1023.0 * unit (rng)); },
      [] (std::mt19937_64& rng) { return powQuadMaxExponent * unit (rng) + 1.0e-9; } },
};

class VectorPow : public testing::TestWithParam<PowRange>
{
protected:
    void SetUp() override
    {
        if (orvane::bestSimdPath() != orvane::SimdPath::avx2)
            GTEST_SKIP() << "this CPU has no AVX2 and FMA";
    }
};

TEST_P (VectorPow, BracketsHoldGlibcPow)
{
    std::mt19937_64 rng (11);
    int computed = 0;

    for (int i = 0; i < 400000; ++i)
    {
        const auto x = GetParam().base (rng);
        const auto p = GetParam().exponent (rng);
        const auto lane = powLane (x, p);

        if (lane.needsScalar)
            continue;

        ++computed;
        const auto expected = std::pow (x, p);
        ASSERT_LE (lane.low, expected) << std::hexfloat << "pow (" << x << ", " << p << ")";
        ASSERT_GE (lane.high, expected) << std::hexfloat << "pow (" << x << ", " << p << ")";

        // A result within 2^-9 of 1 (at exponents up to 1) has a bracket of a
        // few steps: 1 - pow keeps its digits.
        if (p <= 1.0 && std::abs (std::log (x) * p) < 0x1p-9)
        {
            ASSERT_LE (bitsOf (lane.high) - bitsOf (lane.low), 16) << std::hexfloat << "pow (" << x << ", " << p << ")";
        }
    }

    EXPECT_GT (computed, 150000);   // most of each range is the vector code's own
}

INSTANTIATE_TEST_SUITE_P (Ranges, VectorPow, testing::ValuesIn (powRanges),
                          [] (const testing::TestParamInfo<PowRange>& range) { return "Range" + std::to_string (range.index); });

TEST (VectorPowSpecials, ZerosAndScalarLanes)
{
    if (orvane::bestSimdPath() != orvane::SimdPath::avx2)
        GTEST_SKIP() << "this CPU has no AVX2 and FMA";

    constexpr auto inf = std::numeric_limits<double>::infinity();
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();

    // Quads mix one special lane with three ordinary ones, so that the lanes the
    // fast path cannot take go through the general one.
    struct Case { double x, p; bool needsScalar, exactZero; };
    const Case cases[] = {
        { 0.0,       0.5,   false, true },
        { -0.0,      0.5,   false, true },
        { 1.0e-20,   100.0, false, true },    // far below the smallest subnormal
        { 1.0,       0.37,  false, false },
        { 1.0,       150.0, false, false },
        { 0x1p-1030, 0.5,   true,  false },   // subnormal base
        { 1.0e-5,    63.0,  true,  false },   // subnormal result
        { 1.0e300,   2.0,   true,  false },   // overflow
        { inf,       0.5,   true,  false },
        { nan,       0.5,   true,  false },
    };

    for (const auto& c : cases)
    {
        for (int specialLane = 0; specialLane < 4; ++specialLane)
        {
            SCOPED_TRACE (testing::Message() << std::hexfloat << "pow (" << c.x << ", " << c.p << ") in lane " << specialLane);

            double bases[4] { 0.25, 0.5, 0.75, 0.9 };
            bases[specialLane] = c.x;
            const auto [low, high, needsScalar] = powBracketOfQuad (bases, c.p);

            for (int lane = 0; lane < 4; ++lane)
            {
                const bool special = lane == specialLane;
                EXPECT_EQ (needsScalar[lane], special && c.needsScalar) << "lane " << lane;

                if (special && c.exactZero)
                {
                    EXPECT_EQ (bitsOf (low[lane]), 0) << "lane " << lane;
                    EXPECT_EQ (bitsOf (high[lane]), 0) << "lane " << lane;
                }
                else if (! (special && c.needsScalar))
                {
                    const auto expected = std::pow (bases[lane], c.p);
                    EXPECT_LE (low[lane], expected) << "lane " << lane;
                    EXPECT_GE (high[lane], expected) << "lane " << lane;
                }
            }
        }
    }
}

} // namespace
