// Unit tests of orvane::ModuleSlots: the seventeen module types.

// The reference computations below must round as the unit does: no fused
// multiply-add, whatever the target (ModuleSlots.cpp pins the same).
#if defined (__clang__)
 #pragma clang fp contract (off)
#elif defined (__GNUC__)
 #pragma GCC optimize ("fp-contract=off")
#endif

#include "processor/dsp/ModuleSlots.h"
#include "FloatBits.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace
{
using orvane::ModuleSlots;
using orvane::ModuleType;

constexpr int t (ModuleType type) { return static_cast<int> (type); }

struct SlotTypes
{
    int32_t types[4][4] {};
};

SlotTypes allSlots (int type)
{
    SlotTypes s;
    for (auto& band : s.types)
        for (auto& slot : band)
            slot = type;
    return s;
}

/** A block of channels that process() can work on. */
struct Block
{
    Block (int numChannels, int numSamples) : data ((size_t) numChannels, std::vector<float> ((size_t) numSamples, 0.0f))
    {
        for (auto& ch : data)
            pointers.push_back (ch.data());
    }

    float* const* get() { return pointers.data(); }
    int numChannels() const { return (int) data.size(); }
    int numSamples() const { return (int) data[0].size(); }

    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

using orvane::test::sameBits;

/** Runs one slot of a freshly prepared unit over one sample of every channel. */
std::vector<float> runOneSample (int type, float v, std::vector<float> x, double rate = 44100.0)
{
    ModuleSlots slots;
    const auto types = allSlots (type);
    slots.prepare ((int) x.size(), types.types);

    std::vector<float*> ptrs;
    for (auto& s : x)
        ptrs.push_back (&s);

    slots.process (0, 0, type, &v, true, ptrs.data(), (int) x.size(), 1, rate);
    return x;
}

float runOne (int type, float v, float x)
{
    return runOneSample (type, v, { x })[0];
}

//==============================================================================
// Worked values of each formula, one table per family.

struct SingleValueCase
{
    int type;
    float v, x, expected, tolerance;
};

void checkTable (const std::vector<SingleValueCase>& table)
{
    for (const auto& c : table)
        EXPECT_NEAR (runOne (c.type, c.v, c.x), c.expected, c.tolerance)
            << orvane::getModuleTypeName (c.type) << " v=" << c.v << " x=" << c.x;
}

TEST (ModuleSlotsValues, ClippersAndShapers)
{
    checkTable ({
        { t (ModuleType::softClip), 1.0f,  0.5f,    0.0892f,    1e-6f },
        { t (ModuleType::softClip), 0.5f,  0.5f,    0.148582f,  1e-6f },
        { t (ModuleType::hardClip), 1.0f,  0.5f,    0.0892f,    1e-6f },
        { t (ModuleType::hardClip), 1.0f,  0.005f,  0.0446f,    1e-6f },
        { t (ModuleType::hardClip), 0.5f, -2.0f,   -0.148596f,  1e-6f },
        { t (ModuleType::heavy),    0.5f,  0.5f,    0.221702f,  1e-6f },
        { t (ModuleType::heavy),    0.5f, -0.5f,   -0.221702f,  1e-6f },
    });
}

TEST (ModuleSlotsValues, AsymAndRectify)
{
    checkTable ({
        { t (ModuleType::asym),    1.0f,  0.5f,  0.139887f,  1e-6f },
        { t (ModuleType::asym),    1.0f, -0.5f, -0.000973f,  1e-6f },
        { t (ModuleType::asym),    1.0f, -1.0f, -0.14086f,   1e-6f },
        { t (ModuleType::asym),    1.0f, -2.0f, -0.28172f,   1e-6f },
        { t (ModuleType::asym),    0.5f, -3.0f, -1.085287f,  2e-6f },
        { t (ModuleType::rectify), 1.0f, -0.5f,  1.0f,       0.0f  },
        { t (ModuleType::rectify), 0.5f, -0.5f,  0.0f,       0.0f  },
        { t (ModuleType::rectify), 0.5f,  0.5f,  0.75f,      0.0f  },
    });
}

TEST (ModuleSlotsValues, Folders)
{
    checkTable ({
        { t (ModuleType::fold),     1.0f,  0.5f,  -0.04f,     1e-6f },
        { t (ModuleType::fold),     1.0f, -0.1f,   0.072f,    1e-6f },
        { t (ModuleType::sineFold), 0.5f,  0.25f,  0.187712f, 1e-6f },
    });
}

TEST (ModuleSlotsValues, ZeroCross)
{
    checkTable ({
        { t (ModuleType::zeroCross), 0.5f,  0.0005f, 0.0f,       0.0f  },
        { t (ModuleType::zeroCross), 0.5f,  0.5f,    0.49926f,   1e-6f },
        { t (ModuleType::zeroCross), 0.5f,  1.5f,    1.500489f,  2e-6f },
        { t (ModuleType::zeroCross), 0.5f, -1.5f,   -1.500489f,  2e-6f },
    });

    for (float x : { -3.0f, -0.5f, 0.0f, 0.25f, 7.0f })
        EXPECT_EQ (runOne (t (ModuleType::zeroCross), 1.0f, x), 0.0f) << x;
}

// The dead zone takes a sample to x - x, +0 whatever the sign of x. A -0 input is no
// exception, also where R underflows to 0 and the clamp ties -0 against +0: a clamp
// that returned the second argument on a tie, as glibc's fmin and fmax do, would
// give -0 there. The vector kernel leaves such amounts to the scalar formula, so
// comparing the two paths cannot show it.
TEST (ModuleSlotsValues, ZeroCrossDeadZoneGivesPositiveZero)
{
    const std::vector<float> input { -0.0f, 0.0f, -1.0e-45f, 1.0e-45f, -0.0005f, 0.0005f };

    for (const auto path : { orvane::SimdPath::scalar, orvane::SimdPath::avx2 })
    {
        // R = 0 (the amounts 1e-45 and 1e-38), R = 1e-70, and R near 0.001.
        for (const float v : { 1.0e-45f, 1.0e-38f, 1.0e-7f, 0.5f })
        {
            ModuleSlots slots;
            slots.setSimdPath (path);
            const auto types = allSlots (t (ModuleType::zeroCross));
            slots.prepare (1, types.types);

            auto block = input;
            float* channel = block.data();
            slots.process (0, 0, t (ModuleType::zeroCross), &v, true, &channel, 1, (int) block.size(), 44100.0);

            const double r = std::pow ((double) v, 10.0);

            for (size_t i = 0; i < input.size(); ++i)
                if (std::abs ((double) input[i]) <= r)
                    EXPECT_TRUE (sameBits (block[i], 0.0f)) << "v " << v << ", x " << input[i] << ": " << block[i]
                                                             << (path == orvane::SimdPath::scalar ? ", scalar" : ", vector");
        }
    }
}

TEST (ModuleSlotsValues, BitCrush)
{
    checkTable ({
        { t (ModuleType::bitCrush), 1.0f,  0.5f,   1.0f,      0.0f  },
        { t (ModuleType::bitCrush), 1.0f, -0.5f,  -1.0f,      0.0f  },
        { t (ModuleType::bitCrush), 1.0f,  0.49f,  0.0f,      0.0f  },
        { t (ModuleType::bitCrush), 0.5f,  0.3f,   0.286563f, 1e-6f },
    });
}

TEST (ModuleSlotsValues, DcAndGain)
{
    checkTable ({
        { t (ModuleType::dc),   1.0f,   0.25f,  0.75f,        1e-7f },
        { t (ModuleType::dc),   0.0f,   0.25f, -0.25f,        1e-7f },
        { t (ModuleType::dc),   0.75f,  0.25f,  0.265625f,    1e-7f },
        { t (ModuleType::gain), 0.7f,   0.5f,   2.0f,         1e-6f },
        { t (ModuleType::gain), 1.0f,   0.5f,   4.0816326f,   1e-6f },
        { t (ModuleType::gain), 0.0f,   0.5f,   0.0f,         0.0f  },
    });

    // 0.35 as a float is not unity: 0.5 becomes 0.49999997, not 0.5.
    const float y = runOne (t (ModuleType::gain), 0.35f, 0.5f);
    EXPECT_NE (y, 0.5f);
    EXPECT_EQ (y, 0.49999997f);
}

TEST (ModuleSlotsValues, WidthAndPanInStereo)
{
    const auto width0 = runOneSample (t (ModuleType::width), 0.0f, { 0.8f, -0.2f });
    EXPECT_FLOAT_EQ (width0[0], 0.3f);
    EXPECT_FLOAT_EQ (width0[1], 0.3f);

    const auto width1 = runOneSample (t (ModuleType::width), 1.0f, { 0.8f, -0.2f });   // doubles the difference
    EXPECT_FLOAT_EQ (width1[0], 1.3f);
    EXPECT_FLOAT_EQ (width1[1], -0.7f);

    const auto panRight = runOneSample (t (ModuleType::pan), 1.0f, { 0.5f, 0.5f });
    EXPECT_EQ (panRight[0], 0.0f);
    EXPECT_NEAR (panRight[1], 0.5 * 1.7071067812, 1e-6);

    const auto panLeft = runOneSample (t (ModuleType::pan), 0.0f, { 0.5f, 0.5f });
    EXPECT_NEAR (panLeft[0], 0.5 * 1.7071067812, 1e-6);
    EXPECT_EQ (panLeft[1], 0.0f);
}

//==============================================================================
// Guards

TEST (ModuleSlotsGuards, TypesOneToTenAtZeroLeaveTheSignal)
{
    for (int type = 1; type <= 10; ++type)
        for (float x : { -1.5f, -0.3f, 0.0f, 0.7f, 2.0f })
            EXPECT_EQ (runOne (type, 0.0f, x), x) << orvane::getModuleTypeName (type);
}

TEST (ModuleSlotsGuards, NaNAmountSkipsTypesOneToTen)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();

    for (int type = 1; type <= 10; ++type)
        EXPECT_EQ (runOne (type, nan, 0.4f), 0.4f) << orvane::getModuleTypeName (type);
}

TEST (ModuleSlotsGuards, HalfwayTypes)
{
    EXPECT_EQ (runOne (t (ModuleType::dc), 0.5f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ (runOne (t (ModuleType::dc), 0.0f, 0.0f), -0.5f);   // DC at 0 still adds -0.5

    for (int type : { t (ModuleType::width), t (ModuleType::pan) })
    {
        const auto y = runOneSample (type, 0.5f, { 0.8f, -0.2f });
        EXPECT_EQ (y[0], 0.8f);
        EXPECT_EQ (y[1], -0.2f);
    }
}

TEST (ModuleSlotsGuards, WidthAndPanInMonoAndSkippedTypesDoNothing)
{
    for (int type : { t (ModuleType::width), t (ModuleType::pan) })
        EXPECT_EQ (runOne (type, 1.0f, 0.8f), 0.8f);

    for (int type : { 0, -1, 17, 1000 })
        EXPECT_EQ (runOne (type, 0.7f, 0.8f), 0.8f);

    EXPECT_FALSE (ModuleSlots::slotRuns (0, 2));
    EXPECT_FALSE (ModuleSlots::slotRuns (17, 2));
    EXPECT_FALSE (ModuleSlots::slotRuns (t (ModuleType::width), 1));
    EXPECT_FALSE (ModuleSlots::slotRuns (t (ModuleType::pan), 1));
    EXPECT_TRUE (ModuleSlots::slotRuns (t (ModuleType::pan), 2));
    EXPECT_TRUE (ModuleSlots::slotRuns (t (ModuleType::highPass), 1));
}

TEST (ModuleSlotsGuards, DcMark)
{
    for (int type = 0; type < orvane::numModuleTypes; ++type)
        EXPECT_EQ (ModuleSlots::needsDcBlocker (type), type == 4 || type == 5 || type == 11) << type;
}

//==============================================================================
// Stateful types

struct SampleDivideRun
{
    explicit SampleDivideRun (double rateToUse, int numChannels = 1) : rate (rateToUse), block (numChannels, 6000)
    {
        const auto types = allSlots (t (ModuleType::sampleDivide));
        slots.prepare (numChannels, types.types);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < block.numSamples(); ++i)
                block.data[(size_t) ch][(size_t) i] = (float) (i + 1) * (ch == 0 ? 1.0f : -1.0f);   // x[i] = i + 1
    }

    void run (float v)
    {
        slots.process (1, 2, t (ModuleType::sampleDivide), &v, true, block.get(), block.numChannels(), block.numSamples(), rate);
    }

    double rate;
    ModuleSlots slots;
    Block block;
};

TEST (ModuleSlotsSampleDivide, HoldsEvery1102Point5SamplesAt44100)
{
    // P = 44100 / rate with rate = 10^(log10 40 + ...) at v = 1. In double, rate is
    // 40 or one ULP off it (glibc gives 39.999999999999993, so P = 1102.5000000000002);
    // the second hold lands on sample 2204 or 2205 accordingly, the rest does not depend on it.
    SampleDivideRun r (44100.0);
    r.run (1.0f);
    const auto& y = r.block.data[0];   // input x[i] = i + 1

    // After a reset the first sample passes the input, then 0 up to and including
    // the sample of the first hold (sample 1102, where the counter reaches 1103 >= P).
    EXPECT_EQ (y[0], 1.0f);

    for (int i = 1; i <= 1102; ++i)
        ASSERT_EQ (y[(size_t) i], 0.0f) << i;

    // The counter keeps the remainder 0.5: the next sample blends held value and input by half.
    EXPECT_EQ (y[1103], 0.5f * 1103.0f + 0.5f * 1104.0f);

    for (int i = 1104; i <= 2204; ++i)
        ASSERT_EQ (y[(size_t) i], 1103.0f) << i;

    // Second hold: at 2204 (P exactly 1102.5, remainder 0, so sample 2205 passes its
    // input) or at 2205 (remainder rounds to 1.0f, so sample 2206 already holds).
    const bool holdAt2204 = y[2205] == 2206.0f;
    if (! holdAt2204)
    {
        EXPECT_EQ (y[2205], 1103.0f);
    }

    const float secondHeld = holdAt2204 ? 2205.0f : 2206.0f;

    for (int i = 2206; i <= 3307; ++i)
        ASSERT_EQ (y[(size_t) i], secondHeld) << i;

    // Third hold at 3307 either way: 3 holds in 3307 samples, one per 1102.5 on
    // average, and the pattern repeats every 2205 samples with remainder 0.5.
    EXPECT_EQ (y[3308], 0.5f * 3308.0f + 0.5f * 3309.0f);

    for (int i = 3309; i <= 4409; ++i)
        ASSERT_EQ (y[(size_t) i], 3308.0f) << i;

    EXPECT_GE (r.slots.getHoldCounter (1, 2), 0.0f);    // the counter stays within one period
    EXPECT_LT (r.slots.getHoldCounter (1, 2), 1102.5f);
}

TEST (ModuleSlotsSampleDivide, OversampledHoldsEvery2205ProcessedSamples)
{
    // P = 88200 / 40 = 2205 (glibc: 2205.0000000000005, which moves every hold one
    // sample later and leaves the remainder at 1.0f instead of 0).
    SampleDivideRun r (88200.0, 2);
    r.run (1.0f);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        const auto& y = r.block.data[ch];
        const float sign = ch == 0 ? 1.0f : -1.0f;
        auto x = [sign] (int i) { return sign * (float) (i + 1); };

        EXPECT_EQ (y[0], x (0));

        const int firstHold = y[2205] == 0.0f ? 2205 : 2204;

        for (int i = 1; i <= firstHold; ++i)
            ASSERT_EQ (y[(size_t) i], 0.0f) << i;

        for (int hold = firstHold; hold + 2205 < 6000; hold += 2205)
        {
            // The sample after a hold passes its input (remainder 0) or holds (remainder 1).
            const float after = y[(size_t) hold + 1];
            EXPECT_TRUE (after == x (hold + 1) || after == x (hold)) << hold;

            for (int i = hold + 2; i <= hold + 2205; ++i)
                ASSERT_EQ (y[(size_t) i], x (hold)) << i;
        }
    }
}

TEST (ModuleSlotsSampleDivide, StateContinuesAcrossBlocksAndResets)
{
    // The same run split into blocks gives the same output.
    SampleDivideRun whole (44100.0, 2), split (44100.0, 2);
    const float v = 0.93f;
    whole.run (v);

    for (int start = 0; start < split.block.numSamples();)
    {
        const int len = std::min (317, split.block.numSamples() - start);
        float* ptrs[2] = { split.block.data[0].data() + start, split.block.data[1].data() + start };
        split.slots.process (1, 2, t (ModuleType::sampleDivide), &v, true, ptrs, 2, len, 44100.0);
        start += len;
    }

    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < whole.block.data[ch].size(); ++i)
            ASSERT_TRUE (sameBits (whole.block.data[ch][i], split.block.data[ch][i])) << ch << " " << i;

    // Becoming Sample Divide again zeroes the counter and the held values of that slot only.
    EXPECT_NE (split.slots.getHoldCounter (1, 2), 0.0f);
    split.slots.slotTypeChanged (1, 2, t (ModuleType::sampleDivide));
    EXPECT_EQ (split.slots.getHoldCounter (1, 2), 0.0f);
    EXPECT_EQ (split.slots.getHeldSample (0, 1, 2), 0.0f);
    EXPECT_EQ (split.slots.getHeldSample (1, 1, 2), 0.0f);

    // A failing guard leaves samples and counter alone.
    SampleDivideRun idle (44100.0);
    idle.run (0.0f);
    EXPECT_EQ (idle.slots.getHoldCounter (1, 2), 0.0f);
    EXPECT_EQ (idle.block.data[0][5], 6.0f);

    // Leaving the type keeps the state; the oversampling switch keeps it too.
    SampleDivideRun r (44100.0);
    r.run (1.0f);
    const float counter = r.slots.getHoldCounter (1, 2);
    const float held = r.slots.getHeldSample (0, 1, 2);
    r.slots.slotTypeChanged (1, 2, t (ModuleType::gain));
    r.slots.resetFilterStates (allSlots (t (ModuleType::sampleDivide)).types);
    EXPECT_EQ (r.slots.getHoldCounter (1, 2), counter);
    EXPECT_EQ (r.slots.getHeldSample (0, 1, 2), held);

    // A complete preparation zeroes it.
    r.slots.prepare (1, allSlots (0).types);
    EXPECT_EQ (r.slots.getHoldCounter (1, 2), 0.0f);
    EXPECT_EQ (r.slots.getHeldSample (0, 1, 2), 0.0f);
}

TEST (ModuleSlotsBitCrush, ShortSequence)
{
    ModuleSlots slots;
    slots.prepare (1, allSlots (0).types);

    float x[] = { 0.5f, -0.5f, 0.49f, -0.51f, 1.5f, 0.0f };
    const float expected[] = { 1.0f, -1.0f, 0.0f, -1.0f, 2.0f, 0.0f };
    float* ptr = x;
    const float v = 1.0f;
    slots.process (0, 0, t (ModuleType::bitCrush), &v, true, &ptr, 1, 6, 44100.0);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (x[i], expected[i]) << i;

    // v = 0.5: q = 0.5^5 * 0.99 + 0.01 = 0.0409375; values land on multiples of q.
    float y[] = { 0.3f, 0.02f, 0.021f, -0.3f };
    ptr = y;
    const float half = 0.5f;
    slots.process (0, 0, t (ModuleType::bitCrush), &half, true, &ptr, 1, 4, 44100.0);
    EXPECT_NEAR (y[0], 0.286563f, 1e-6f);
    EXPECT_EQ (y[1], 0.0f);                      // 0.02 / q = 0.489 rounds to 0
    EXPECT_NEAR (y[2], 0.0409375f, 1e-8f);       // 0.021 / q = 0.513 rounds to 1
    EXPECT_NEAR (y[3], -0.286563f, 1e-6f);
}

//==============================================================================
// Low Pass and High Pass

struct FilterRun
{
    FilterRun (int type, double rateToUse, int numChannels = 2) : filterType (type), rate (rateToUse), channels (numChannels)
    {
        slots.prepare (numChannels, allSlots (type).types);
    }

    /** Runs a constant amount over n samples of a signal; returns channel 0's output. */
    std::vector<float> run (float v, const std::function<float (int)>& signal, int n)
    {
        Block block (channels, n);

        for (auto& ch : block.data)
            for (int i = 0; i < n; ++i)
                ch[(size_t) i] = signal (i);

        slots.process (3, 1, filterType, &v, true, block.get(), channels, n, rate);
        return block.data[0];
    }

    int filterType;
    double rate;
    int channels;
    ModuleSlots slots;
};

double rms (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}

TEST (ModuleSlotsFilters, CutoffAxis)
{
    EXPECT_NEAR (ModuleSlots::filterCutoffForAmount (t (ModuleType::lowPass), 0.0f), 20000.0f, 0.05f);
    EXPECT_NEAR (ModuleSlots::filterCutoffForAmount (t (ModuleType::highPass), 1.0f), 20000.0f, 0.05f);
    EXPECT_NEAR (ModuleSlots::filterCutoffForAmount (t (ModuleType::lowPass), 1.0f), 20.0f, 1e-4f);
    EXPECT_NEAR (ModuleSlots::filterCutoffForAmount (t (ModuleType::highPass), 0.0f), 20.0f, 1e-4f);
    EXPECT_NEAR (ModuleSlots::filterCutoffForAmount (t (ModuleType::lowPass), 0.5f), 632.46f, 0.01f);
}

TEST (ModuleSlotsFilters, LowPassAt20kHzPassesLowSignals)
{
    FilterRun lp (t (ModuleType::lowPass), 44100.0);
    const auto dc = lp.run (0.0f, [] (int) { return 0.5f; }, 2000);
    EXPECT_NEAR (dc.back(), 0.5f, 1e-5f);

    const auto sine = lp.run (0.0f, [] (int i) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 44100.0); }, 8820);
    EXPECT_NEAR (rms (sine, 4410), std::sqrt (0.5), 0.01);

    // At 20 Hz the same sine loses far more than 20 dB.
    FilterRun closed (t (ModuleType::lowPass), 44100.0);
    const auto low = closed.run (1.0f, [] (int i) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 44100.0); }, 8820);
    EXPECT_LT (rms (low, 4410), std::sqrt (0.5) * 0.1);
}

TEST (ModuleSlotsFilters, HighPassBlocksDcAndPassesHighs)
{
    FilterRun hp (t (ModuleType::highPass), 44100.0);
    const auto dc = hp.run (0.0f, [] (int) { return 0.5f; }, 44100);   // 20 Hz: DC decays
    EXPECT_NEAR (dc.back(), 0.0f, 1e-4f);

    const auto sine = hp.run (0.0f, [] (int i) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 44100.0); }, 8820);
    EXPECT_NEAR (rms (sine, 4410), std::sqrt (0.5), 0.01);
}

TEST (ModuleSlotsFilters, NonFiniteInputBecomesZeroAndStateStaysFinite)
{
    for (int type : { t (ModuleType::lowPass), t (ModuleType::highPass) })
    {
        FilterRun f (type, 44100.0, 1);
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const auto y = f.run (0.3f, [&] (int i) { return i == 0 ? nan : (i == 1 ? inf : (i == 2 ? -inf : 0.0f)); }, 64);

        for (float s : y)
            EXPECT_EQ (s, 0.0f);

        const auto after = f.run (0.3f, [] (int) { return 0.25f; }, 64);
        for (float s : after)
            EXPECT_TRUE (std::isfinite (s));
    }
}

TEST (ModuleSlotsFilters, AtOrAboveNyquistTheCutoffIsLimitedAndStaysBounded)
{
    // 32000 Hz without oversampling: Low Pass at v = 0 wants 20 kHz > 16 kHz.
    FilterRun lp (t (ModuleType::lowPass), 32000.0);
    const auto sine = lp.run (0.0f, [] (int i) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 32000.0); }, 32000);
    for (float s : sine)
        ASSERT_TRUE (std::isfinite (s));
    EXPECT_NEAR (rms (sine, 16000), std::sqrt (0.5), 0.01);   // all but open

    FilterRun hp (t (ModuleType::highPass), 32000.0);
    const auto closed = hp.run (1.0f, [] (int i) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 32000.0); }, 32000);
    for (float s : closed)
        ASSERT_TRUE (std::isfinite (s));
    EXPECT_LT (rms (closed, 16000), 0.01);                     // all but closed

    // A NaN amount is limited the same way instead of poisoning the state.
    FilterRun nanAmount (t (ModuleType::lowPass), 44100.0);
    const auto y = nanAmount.run (std::numeric_limits<float>::quiet_NaN(), [] (int) { return 0.5f; }, 256);
    for (float s : y)
        ASSERT_TRUE (std::isfinite (s));
}

TEST (ModuleSlotsFilters, PreparationAndTypeChangesSetTypesAndClearStates)
{
    SlotTypes types;
    types.types[0][0] = t (ModuleType::lowPass);
    types.types[2][3] = t (ModuleType::highPass);

    ModuleSlots slots;
    slots.prepare (3, types.types);
    EXPECT_EQ (slots.getNumChannels(), 3);

    using Type = ModuleSlots::Parameters::Type;
    for (int ch = 0; ch < 3; ++ch)
    {
        EXPECT_EQ (slots.getFilter (ch, 0, 0).parameters->type, Type::lowPass);
        EXPECT_EQ (slots.getFilter (ch, 2, 3).parameters->type, Type::highPass);
    }

    // Every filter has its own parameters object.
    EXPECT_NE (slots.getFilter (0, 0, 0).parameters.get(), slots.getFilter (1, 0, 0).parameters.get());
    EXPECT_NE (slots.getFilter (0, 0, 0).parameters.get(), slots.getFilter (0, 0, 1).parameters.get());

    // A type change: slot (0, 0) becomes High Pass.
    slots.slotTypeChanged (0, 0, t (ModuleType::highPass));
    for (int ch = 0; ch < 3; ++ch)
        EXPECT_EQ (slots.getFilter (ch, 0, 0).parameters->type, Type::highPass);

    // The oversampling switch clears states: a filter fed DC, then reset, starts
    // exactly as a fresh one does.
    auto feed = [&] (ModuleSlots& s, float value, int n)
    {
        Block block (3, n);
        for (auto& ch : block.data)
            std::fill (ch.begin(), ch.end(), value);
        const float v = 0.2f;
        s.process (2, 3, t (ModuleType::highPass), &v, true, block.get(), 3, n, 48000.0);
        return block.data[2];
    };

    ModuleSlots fresh;
    fresh.prepare (3, types.types);
    const auto reference = feed (fresh, 1.0f, 32);

    feed (slots, 0.7f, 100);
    slots.resetFilterStates (types.types);
    EXPECT_EQ (slots.getFilter (0, 2, 3).parameters->type, Type::highPass);   // type kept
    const auto afterReset = feed (slots, 1.0f, 32);

    for (size_t i = 0; i < reference.size(); ++i)
        EXPECT_TRUE (sameBits (reference[i], afterReset[i])) << i;
}

//==============================================================================
// Exactness of the shortcuts: the coefficients computed once per sample (or once
// per block) must give exactly what per-channel set-up gives.

TEST (ModuleSlotsFilters, SameAsSettingTheCutoffForEveryChannelEverySample)
{
    for (int type : { t (ModuleType::lowPass), t (ModuleType::highPass) })
    {
        for (double rate : { 44100.0, 48000.0, 88200.0, 192000.0 })
        {
            constexpr int n = 2048;
            Block block (2, n);
            std::vector<float> amounts (n);
            std::mt19937 rng (7);
            std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

            for (int i = 0; i < n; ++i)
            {
                amounts[(size_t) i] = (float) i / (float) (n - 1);   // a sweep over the whole axis
                block.data[0][(size_t) i] = dist (rng);
                block.data[1][(size_t) i] = dist (rng);
            }

            auto reference = block.data;

            ModuleSlots slots;
            slots.prepare (2, allSlots (type).types);
            slots.process (0, 0, type, amounts.data(), false, block.get(), 2, n, rate);

            // Reference: the framework's filter, with setCutOffFrequency on each
            // channel's own parameters for every sample.
            JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
            JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)
            ModuleSlots::Filter filters[2];
            JUCE_END_IGNORE_WARNINGS_MSVC
            JUCE_END_IGNORE_WARNINGS_GCC_LIKE

            for (auto& f : filters)
                f.parameters->type = type == t (ModuleType::lowPass) ? ModuleSlots::Parameters::Type::lowPass
                                                                     : ModuleSlots::Parameters::Type::highPass;

            const float resonance = type == t (ModuleType::lowPass) ? 1.2f : 1.1f;

            for (int i = 0; i < n; ++i)
            {
                const float v = amounts[(size_t) i];
                const float position = type == t (ModuleType::lowPass) ? 1.0f - v : v;
                // The axis written out, so that a change to its floats fails here.
                const float fc = powf (10.0f, (log10f (20000.0f) - log10f (20.0f)) * position + log10f (20.0f));
                ASSERT_LT (fc, rate * 0.5);   // these rates stay in the defined region

                for (int ch = 0; ch < 2; ++ch)
                {
                    filters[ch].parameters->setCutOffFrequency (rate, fc, resonance);
                    auto& x = reference[(size_t) ch][(size_t) i];
                    x = filters[ch].processSample (x);
                }
            }

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE (sameBits (block.data[(size_t) ch][(size_t) i], reference[(size_t) ch][(size_t) i]))
                        << "type " << type << " rate " << rate << " ch " << ch << " i " << i;
        }
    }
}

TEST (ModuleSlotsExactness, ConstantAmountIsBitIdenticalToPerSampleAmounts)
{
    constexpr int numChannels = 3, n = 700;
    const float amounts[] = { 0.0f, 1e-7f, 0.1f, 0.35f, 0.5f, 0.73f, 0.999f, 1.0f };

    std::mt19937 rng (42);
    std::uniform_real_distribution<float> dist (-2.5f, 2.5f);
    std::vector<std::vector<float>> input ((size_t) numChannels, std::vector<float> (n));
    for (auto& ch : input)
        for (auto& s : ch)
            s = dist (rng);

    for (int type = 1; type < orvane::numModuleTypes; ++type)
    {
        for (float v : amounts)
        {
            for (double rate : { 44100.0, 88200.0 })
            {
                ModuleSlots a, b;
                a.prepare (numChannels, allSlots (type).types);
                b.prepare (numChannels, allSlots (type).types);

                Block blockA (numChannels, n), blockB (numChannels, n);
                blockA.data = input;
                blockB.data = input;
                for (int ch = 0; ch < numChannels; ++ch)
                {
                    blockA.pointers[(size_t) ch] = blockA.data[(size_t) ch].data();
                    blockB.pointers[(size_t) ch] = blockB.data[(size_t) ch].data();
                }

                const std::vector<float> perSample (n, v);
                a.process (2, 1, type, &v, true, blockA.get(), numChannels, n, rate);
                b.process (2, 1, type, perSample.data(), false, blockB.get(), numChannels, n, rate);

                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE (sameBits (blockA.data[(size_t) ch][(size_t) i], blockB.data[(size_t) ch][(size_t) i]))
                            << orvane::getModuleTypeName (type) << " v=" << v << " ch " << ch << " i " << i;

                EXPECT_TRUE (sameBits (a.getHoldCounter (2, 1), b.getHoldCounter (2, 1)));
            }
        }
    }
}

TEST (ModuleSlotsExactness, RampingAmountsMatchOneSampleCalls)
{
    // A ramp processed as one block equals the same ramp processed one sample at a
    // time with a constant amount each: the per-sample coefficients and state are right.
    constexpr int numChannels = 2, n = 300;
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> dist (-1.5f, 1.5f);

    std::vector<float> ramp (n);
    for (int i = 0; i < n; ++i)
        ramp[(size_t) i] = i < 200 ? (float) i / 199.0f : 1.0f;   // rises, then stays

    for (int type = 1; type < orvane::numModuleTypes; ++type)
    {
        ModuleSlots a, b;
        a.prepare (numChannels, allSlots (type).types);
        b.prepare (numChannels, allSlots (type).types);

        Block blockA (numChannels, n);
        for (auto& ch : blockA.data)
            for (auto& s : ch)
                s = dist (rng);
        auto dataB = blockA.data;

        a.process (0, 3, type, ramp.data(), false, blockA.get(), numChannels, n, 48000.0);

        for (int i = 0; i < n; ++i)
        {
            float* ptrs[numChannels] = { &dataB[0][(size_t) i], &dataB[1][(size_t) i] };
            b.process (0, 3, type, &ramp[(size_t) i], true, ptrs, numChannels, 1, 48000.0);
        }

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (blockA.data[(size_t) ch][(size_t) i], dataB[(size_t) ch][(size_t) i]))
                    << orvane::getModuleTypeName (type) << " ch " << ch << " i " << i;
    }
}

TEST (ModuleSlotsLifecycle, PrepareResizesAndProcessStaysWithinPreparedChannels)
{
    ModuleSlots slots;
    slots.prepare (2, allSlots (t (ModuleType::lowPass)).types);
    slots.prepare (1, allSlots (t (ModuleType::lowPass)).types);
    EXPECT_EQ (slots.getNumChannels(), 1);

    slots.prepare (4, allSlots (t (ModuleType::highPass)).types);
    EXPECT_EQ (slots.getNumChannels(), 4);
    EXPECT_EQ (slots.getFilter (3, 3, 3).parameters->type, ModuleSlots::Parameters::Type::highPass);

    // Pan across four channels: u runs from 1 - v to v.
    const auto pan = runOneSample (t (ModuleType::pan), 1.0f, { 1.0f, 1.0f, 1.0f, 1.0f });
    EXPECT_EQ (pan[0], 0.0f);
    EXPECT_NEAR (pan[3], 1.7071067812, 1e-6);
    const double u1 = 1.0 / 3.0;
    EXPECT_NEAR (pan[1], std::sin (u1 * 1.5707963268) * 0.7071067812 + u1, 1e-6);

    // More channels than Pan caches gains for: the formula still holds for every channel.
    const float v = 0.8f;
    const auto wide = runOneSample (t (ModuleType::pan), v, std::vector<float> (11, 1.0f));
    for (int l = 0; l < 11; ++l)
    {
        const double u = (double) (2.0f - 2.0f * v) * 0.5 + (double) (2.0f * v - 1.0f) * l / 10.0;
        EXPECT_EQ (wide[(size_t) l], (float) (std::sin (u * 1.5707963268) * 0.7071067812 + u)) << l;
    }
}

} // namespace
