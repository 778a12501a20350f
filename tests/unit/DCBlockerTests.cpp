/*
 * Tests DCBlocker against y[n] = x[n] - x[n-1] + R·y[n-1], with R = 1 - 31.5 / rate. Cases cover
 * exact outputs on a short sequence, step decay and a corner near 5 Hz at four rates, and bounded
 * output at rates too low for the formula. Further cases cover the indexed states: process
 * addresses a state by index, reset clears one, and prepare keeps them only when the count is
 * unchanged. processChannels must equal per-sample process calls bit for bit.
 */
#include "processor/dsp/DCBlocker.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace orvane
{
namespace
{

TEST (DCBlocker, FollowsItsDifferenceEquationOnAKnownSequence)
{
    // At 63 Hz R is exactly 0.5, so every output below is exact in binary.
    DCBlocker blocker;
    blocker.prepare (63, 1);

    const double input[]    { 1.0, 1.0,  0.0,   -1.0,   0.5,    0.0 };
    // Traced through the equation with R = 0.5: y[2] = 0 - 1 + 0.5·0.5 = -0.75, and y[3] = -1 - 0
    // + 0.5·(-0.75) = -1.375.
    const double expected[] { 1.0, 0.5, -0.75, -1.375, 0.8125, -0.09375 };

    for (size_t n = 0; n < std::size (input); ++n)
        EXPECT_EQ (blocker.process (input[n], 0), expected[n]) << "sample " << n;
}

struct RateCase
{
    int rate;
    // This is R = 1 - 31.5 / rate for the case's rate.
    double coefficient;
    int firstSampleAtHalf;  // the step has decayed to 0.5 here, 22.0 ms at any rate
};

class DCBlockerAtRate : public ::testing::TestWithParam<RateCase> {};

TEST_P (DCBlockerAtRate, StepDecaysAsPowersOfTheCoefficient)
{
    const auto c = GetParam();
    DCBlocker blocker;
    blocker.prepare (c.rate, 8);

    int firstAtHalf = -1;

    // Three half-lives, about 66 ms, cover the crossing and the decay after it.
    for (int n = 0; n < 3 * c.firstSampleAtHalf; ++n)
    {
        // For a constant 1 into state 5, y[0] = 1 and then y[n] = R·y[n-1], so output n is R to
        // the n.
        const auto y = blocker.process (1.0, 5);
        ASSERT_NEAR (y, std::pow (c.coefficient, n), 1e-12) << "sample " << n;

        // For example, at 48 kHz the first n with R^n ≤ 0.5 is ln 2 / (31.5 / 48000) ≈ 1055.9,
        // rounded up to 1056.
        if (firstAtHalf < 0 && y <= 0.5)
            firstAtHalf = n;
    }

    EXPECT_EQ (firstAtHalf, c.firstSampleAtHalf);
    // ln 2 / 31.5 s is 22.0 ms, independent of the rate.
    EXPECT_NEAR (1000.0 * firstAtHalf / c.rate, 22.0, 0.05);
}

TEST_P (DCBlockerAtRate, CornerLiesAtFiveHertz)
{
    // Steady-state gain of a sine, measured from the output's RMS over whole periods.
    const auto c = GetParam();

    const auto gainAt = [rate = c.rate] (double frequency)
    {
        DCBlocker blocker;
        blocker.prepare (rate, 1);

        const auto period = rate / frequency;
        const auto settle = (int) (4 * rate);  // about 125 time constants
        // Ten whole periods, rounded to samples, keep a partial cycle from biasing the RMS.
        const auto measured = (int) std::round (10 * period);
        double sumOfSquares = 0.0;

        for (int n = 0; n < settle + measured; ++n)
        {
            const auto y = blocker.process (std::sin (juce::MathConstants<double>::twoPi * n / period), 0);

            if (n >= settle)
                sumOfSquares += y * y;
        }

        // For a sine, the amplitude is √2 times the RMS, and the input amplitude is 1, so this is
        // the gain.
        return std::sqrt (2.0 * sumOfSquares / measured);
    };

    // At 31.5 / 2π ≈ 5.01 Hz, the corner, a one-pole high-pass passes 1/√2. At 1 kHz the gain is
    // within 0.1% of 1.
    EXPECT_NEAR (gainAt (31.5 / juce::MathConstants<double>::twoPi), std::sqrt (0.5), 0.005);
    EXPECT_NEAR (gainAt (1000.0), 1.0, 0.001);
}

// The 44100 case writes the formula out. The others are its decimal values, for example 1 - 31.5 /
// 48000 = 0.99934375.
INSTANTIATE_TEST_SUITE_P (Rates, DCBlockerAtRate,
                          ::testing::Values (RateCase { 44100, 1.0 - 31.5 / 44100.0, 971 },
                                             RateCase { 48000, 0.99934375, 1056 },
                                             RateCase { 88200, 0.99964285714285714, 1941 },
                                             RateCase { 96000, 0.999671875, 2113 }),
                          [] (const auto& testInfo) { return std::to_string (testInfo.param.rate); });

TEST (DCBlocker, StartsWithTheCoefficientFor88200AndTwoStates)
{
    DCBlocker blocker;

    for (int index : { 0, 1 })
    {
        // Without prepare, each of states 0 and 1 passes its first 1.0 and then outputs R for
        // 88200, so both states exist from construction.
        EXPECT_EQ (blocker.process (1.0, index), 1.0);
        EXPECT_NEAR (blocker.process (1.0, index), 0.99964285714285714, 1e-15);
    }
}

TEST (DCBlocker, RatesTooLowForTheFormulaStayBounded)
{
    // 1 - 31.5 / rate is -inf at 0 Hz and below -1 (unstable) under 15.75 Hz.
    for (int rate : { 0, 1, 10 })
    {
        DCBlocker blocker;
        blocker.prepare (rate, 1);

        for (int n = 0; n < 1000; ++n)
        {
            const auto y = blocker.process (n % 2 == 0 ? 1.0 : -1.0, 0);
            // The test asks only for finite output within ±2, not for any particular coefficient.
            ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= 2.0) << "rate " << rate << ", sample " << n;
        }
    }
}

/** Eight states, each driven by its own constant for a while, so that every
    state holds a different, non-zero history.
*/
class DCBlockerStates : public ::testing::Test
{
protected:
    static constexpr int numStates = 8;

    void SetUp() override
    {
        // A hundred samples of the constant 0.1·(index + 1) leave each state with a different
        // decaying output, kept in lastOutput.
        blocker.prepare (44100, numStates);

        for (int n = 0; n < 100; ++n)
            for (int i = 0; i < numStates; ++i)
                lastOutput[i] = blocker.process (inputOf (i), i);
    }

    static double inputOf (int index) { return 0.1 * (index + 1); }

    DCBlocker blocker;
    double lastOutput[numStates] {};
};

class DCBlockerStateReset : public DCBlockerStates,
                            public ::testing::WithParamInterface<int> {};

TEST_P (DCBlockerStateReset, ZeroesOnlyTheGivenState)
{
    const auto reset = GetParam();
    blocker.reset (reset);

    for (int i = 0; i < numStates; ++i)
    {
        // A fresh state passes its first input unchanged; a kept one only decays.
        const auto expected = i == reset ? inputOf (i) : (1.0 - 31.5 / 44100.0) * lastOutput[i];
        EXPECT_NEAR (blocker.process (inputOf (i), i), expected, 1e-15) << "state " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (FirstMiddleLast, DCBlockerStateReset, ::testing::Values (0, 3, 7));

TEST_F (DCBlockerStates, PrepareWithTheSameCountKeepsStatesAndTakesTheNewRate)
{
    // A constant input adds x - x_prev = 0, so a kept state's next output is R at 88200 times its
    // last.
    blocker.prepare (88200, numStates);

    for (int i = 0; i < numStates; ++i)
        EXPECT_NEAR (blocker.process (inputOf (i), i), (1.0 - 31.5 / 88200.0) * lastOutput[i], 1e-15) << "state " << i;
}

TEST_F (DCBlockerStates, PrepareWithAnotherCountStartsEveryStateFromZero)
{
    // A changed count leaves every state, old or new, passing its first input unchanged.
    blocker.prepare (44100, 2 * numStates);

    for (int i = 0; i < 2 * numStates; ++i)
        EXPECT_EQ (blocker.process (0.25, i), 0.25) << "state " << i;
}

TEST_F (DCBlockerStates, ChannelBlocksEqualSampleBySampleCalls)
{
    // Blocks of 1, 2 and 3 channels (the pair path and the single remainder),
    // starting at state 2, bit for bit against process() on a copy of the states;
    // the states around them stay as they were.
    for (const int numChannels : { 1, 2, 3 })
    {
        DCBlocker reference;
        reference.prepare (44100, numStates);

        for (int n = 0; n < 100; ++n)
            for (int i = 0; i < numStates; ++i)
                reference.process (inputOf (i), i);

        DCBlocker blocks;
        blocks.prepare (44100, numStates);

        for (int n = 0; n < 100; ++n)
            for (int i = 0; i < numStates; ++i)
                blocks.process (inputOf (i), i);

        // Starting at state 2 leaves states 0 and 1, and those after the block, for the final
        // check to show they were left alone.
        constexpr int firstState = 2;
        juce::Random random (numChannels);

        // The three lengths run one after another on the same states, so state carries across
        // calls of different lengths.
        for (const int blockLength : { 7, 64, 1 })
        {
            std::vector<std::vector<float>> samples ((size_t) numChannels, std::vector<float> ((size_t) blockLength));
            std::vector<float*> pointers;

            for (auto& channel : samples)
            {
                for (auto& x : channel)
                    x = 2.0f * random.nextFloat() - 1.0f;

                pointers.push_back (channel.data());
            }

            auto expected = samples;

            for (int ch = 0; ch < numChannels; ++ch)
                for (auto& x : expected[(size_t) ch])
                    x = (float) reference.process (x, firstState + ch);

            blocks.processChannels (pointers.data(), numChannels, firstState, blockLength);
            EXPECT_EQ (samples, expected) << numChannels << " channels, block of " << blockLength;
        }

        // Afterwards every state, inside the block's range or not, must step exactly like the
        // reference.
        for (int i = 0; i < numStates; ++i)
            EXPECT_EQ (blocks.process (0.5, i), reference.process (0.5, i)) << numChannels << " channels, state " << i;
    }
}

} // namespace
} // namespace orvane
