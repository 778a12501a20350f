// The AVX2 path against the scalar reference, bit for bit: the module kernels on
// their own (every type, amounts from the edges to the middle, ramps with runs of
// one amount, awkward inputs), then the whole engine on the benchmark's settings
// and on random settings with automation.

#include "processor/PluginProcessor.h"
#include "processor/dsp/CrossoverNetwork.h"
#include "processor/dsp/FirstOnTie.h"
#include "processor/dsp/ModuleSlots.h"
#include "FloatBits.h"
#include "VectorTieRule.h"

#include <gtest/gtest.h>
#include <array>
#include <limits>
#include <random>
#include <vector>

namespace
{
using orvane::ModuleSlots;
using orvane::ModuleType;
using orvane::SimdPath;
namespace ParameterIds = orvane::ParameterIds;

bool avx2Available()    { return orvane::bestSimdPath() == SimdPath::avx2; }

using orvane::test::bitsOf;

/** Where two sets of channels first differ in their bits, or an empty string. */
std::string firstDifference (const std::vector<std::vector<float>>& expected, const std::vector<std::vector<float>>& actual)
{
    for (size_t ch = 0; ch < expected.size(); ++ch)
        if (const auto i = orvane::test::firstBitDifference (expected[ch].data(), actual[ch].data(), (int) expected[ch].size()); i >= 0)
            return "channel " + std::to_string (ch) + " sample " + std::to_string (i) + ": scalar "
                   + juce::String (expected[ch][(size_t) i], 9).toStdString() + ", avx2 " + juce::String (actual[ch][(size_t) i], 9).toStdString();

    return {};
}

//==============================================================================
// The choice of path

TEST (SimdPathChoice, TheVectorPathRunsOnlyWhereTheCpuHasBothAvx2AndFma)
{
    // The vector code needs both extensions: a CPU that reports only one of them
    // would stop the process with an illegal instruction on the vector path.
   #if ORVANE_SCALAR_ONLY
    constexpr auto withBoth = SimdPath::scalar;
   #else
    constexpr auto withBoth = SimdPath::avx2;
   #endif

    struct Case
    {
        orvane::CpuFeatures cpu;
        SimdPath wanted, expected;
    };

    const Case cases[] = {
        { { true,  true  }, SimdPath::avx2,   withBoth },
        { { true,  false }, SimdPath::avx2,   SimdPath::scalar },
        { { false, true  }, SimdPath::avx2,   SimdPath::scalar },
        { { false, false }, SimdPath::avx2,   SimdPath::scalar },
        { { true,  true  }, SimdPath::scalar, SimdPath::scalar },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("AVX2 ") + (c.cpu.avx2 ? "yes" : "no") + ", FMA " + (c.cpu.fma ? "yes" : "no")
                      + ", asked for " + (c.wanted == SimdPath::avx2 ? "avx2" : "scalar"));

        ModuleSlots slots;
        slots.setSimdPath (c.wanted, c.cpu);
        EXPECT_EQ (slots.getSimdPath(), c.expected) << "module slots";

        orvane::CrossoverNetwork network;
        network.setSimdPath (c.wanted, c.cpu);
        EXPECT_EQ (network.getSimdPath(), c.expected) << "crossover network";
    }
}

//==============================================================================
// The module kernels

/** Noise at several scales, with the inputs where the kernels' proofs change:
    zeros of both signs, +-1 and its neighbours (Soft Clip's and Asym's edges),
    a subnormal, huge values, infinities and NaN. */
std::vector<float> awkwardSignal (int length, uint32_t seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    const float specials[] = { 0.0f, -0.0f, 1.0f, -1.0f, std::nextafter (1.0f, 0.0f), -std::nextafter (1.0f, 0.0f),
                               std::nextafter (1.0f, 2.0f), 1.0e-45f, -3.0e-39f, 100.0f, -100.0f, 1.0e30f,
                               std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN() };
    const float scales[] = { 1.0e-6f, 0.01f, 0.5f, 1.0f, 2.5f, 40.0f };

    std::vector<float> signal ((size_t) length);

    for (int i = 0; i < length; ++i)
        signal[(size_t) i] = (i % 61 == 7) ? specials[(size_t) (i / 61) % std::size (specials)]
                                           : unit (rng) * scales[(size_t) (i / 97) % std::size (scales)];

    return signal;
}

/** Runs one slot's block through a fresh unit on the given path. */
struct SlotRun
{
    std::vector<std::vector<float>> channels;
    float holdCounter;
    std::vector<float> heldSamples;
};

SlotRun runSlot (SimdPath path, int type, const std::vector<float>& amounts, bool constant,
                 const std::vector<std::vector<float>>& input, double rate, int numBlocks)
{
    const int numChannels = (int) input.size();
    int32_t types[4][4];

    for (auto& band : types)
        for (auto& slot : band)
            slot = type;

    ModuleSlots slots;
    slots.setSimdPath (path);
    slots.prepare (numChannels, types);

    SlotRun run { input, 0.0f, {} };
    std::vector<float*> pointers;

    for (auto& channel : run.channels)
        pointers.push_back (channel.data());

    // The same block several times, so that state (Sample Divide, the filters)
    // carries over block boundaries on both paths.
    const int blockLength = (int) input[0].size() / numBlocks;

    for (int b = 0; b < numBlocks; ++b)
    {
        std::vector<float*> blockPointers;

        for (auto* p : pointers)
            blockPointers.push_back (p + b * blockLength);

        slots.process (1, 2, type, constant ? amounts.data() : amounts.data() + b * blockLength, constant,
                       blockPointers.data(), numChannels, blockLength, rate);
    }

    run.holdCounter = slots.getHoldCounter (1, 2);

    for (int ch = 0; ch < numChannels; ++ch)
        run.heldSamples.push_back (slots.getHeldSample (ch, 1, 2));

    return run;
}

void expectSamePaths (int type, const std::vector<float>& amounts, bool constant,
                      const std::vector<std::vector<float>>& input, double rate, int numBlocks, const std::string& what)
{
    const auto scalar = runSlot (SimdPath::scalar, type, amounts, constant, input, rate, numBlocks);
    const auto vector = runSlot (SimdPath::avx2, type, amounts, constant, input, rate, numBlocks);

    const auto difference = firstDifference (scalar.channels, vector.channels);
    EXPECT_TRUE (difference.empty()) << orvane::getModuleTypeName (type) << ", " << what << ": " << difference;
    EXPECT_EQ (bitsOf (scalar.holdCounter), bitsOf (vector.holdCounter)) << orvane::getModuleTypeName (type) << ", " << what;

    for (size_t ch = 0; ch < scalar.heldSamples.size(); ++ch)
        EXPECT_EQ (bitsOf (scalar.heldSamples[ch]), bitsOf (vector.heldSamples[ch])) << orvane::getModuleTypeName (type) << ", " << what;
}

class SimdExactness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! avx2Available())
            GTEST_SKIP() << "no AVX2 and FMA on this CPU, or a scalar-only build";
    }
};

TEST_F (SimdExactness, MinimumAndMaximumBreakTiesAndNaNsAlikeOnBothPaths)
{
    // The clamps of Soft Clip, Hard Clip and Zero Cross. Where the choice between
    // the arguments shows in the bits (a tie of -0 against +0, a NaN), the scalar
    // helpers and the kernels' must choose alike: the first argument on a tie, the
    // other one where the first is NaN.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        double a, b, min, max;
    };

    const Case cases[] {
        { -0.0,  0.0, -0.0, -0.0 },
        {  0.0, -0.0,  0.0,  0.0 },
        {  0.5,  0.5,  0.5,  0.5 },
        {  nan,  1.0,  1.0,  1.0 },
        {  1.0,  nan,  1.0,  1.0 },
        { -nan,  nan,  nan,  nan },
        { -1.0,  2.0, -1.0,  2.0 },
        {  inf, -inf, -inf,  inf },
        {  5.0e-324, 0.0, 0.0, 5.0e-324 }
    };

    std::vector<double> a, b;

    for (const auto& c : cases)
    {
        a.push_back (c.a);
        b.push_back (c.b);
    }

    // More pairs than a quad holds, and not a multiple of four: the last quad is short.
    const int n = (int) a.size();
    std::vector<double> vectorMin ((size_t) n), vectorMax ((size_t) n);
    orvane::avx2::minMaxOfPairs (a.data(), b.data(), vectorMin.data(), vectorMax.data(), n);

    for (size_t i = 0; i < (size_t) n; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (testing::Message() << "a " << c.a << ", b " << c.b);

        EXPECT_EQ (bitsOf (orvane::minFirstOnTie (c.a, c.b)), bitsOf (c.min)) << "scalar minimum";
        EXPECT_EQ (bitsOf (vectorMin[i]), bitsOf (c.min)) << "vector minimum";
        EXPECT_EQ (bitsOf (orvane::maxFirstOnTie (c.a, c.b)), bitsOf (c.max)) << "scalar maximum";
        EXPECT_EQ (bitsOf (vectorMax[i]), bitsOf (c.max)) << "vector maximum";
    }
}

TEST_F (SimdExactness, EveryTypeAtConstantAmountsOnAwkwardInput)
{
    // The edges of the amount's range, values where a formula's branch or guard
    // changes (0.5 for the half-way types, 1 for Zero Cross's silence), and a spread.
    const float amounts[] = { 1.0e-38f, 1.0e-7f, 0.003f, 0.1f, 0.25f, 0.35f, 0.5f, 0.6f, 0.73f, 0.9f, 0.999f, 1.0f };
    constexpr int length = 2048;

    // Ten channels for the types that treat channels differently: Pan keeps the
    // gains of the first eight only.
    const auto spreadsChannels = [] (int type) { return type == (int) ModuleType::pan || type == (int) ModuleType::width; };

    for (const int numChannels : { 1, 2, 3, 10 })
    {
        std::vector<std::vector<float>> input;

        for (int ch = 0; ch < numChannels; ++ch)
            input.push_back (awkwardSignal (length, (uint32_t) (11 + ch)));

        for (int type = 1; type < orvane::numModuleTypes; ++type)
        {
            if (numChannels > 3 && ! spreadsChannels (type))
                continue;

            for (const float v : amounts)
                for (const double rate : { 44100.0, 96000.0 })
                    expectSamePaths (type, { v }, true, input, rate, 4,
                                     "v " + std::to_string (v) + ", " + std::to_string (numChannels) + " channels, rate " + std::to_string (rate));
        }
    }
}

TEST_F (SimdExactness, RampsWithRunsOfOneAmount)
{
    // Every sample a new amount, then runs of one amount long and short enough for
    // both the vector and the per-sample path, a NaN amount and amounts the guards
    // reject in the middle.
    constexpr int length = 1536;
    std::vector<float> amounts ((size_t) length);

    for (int i = 0; i < length; ++i)
    {
        if (i < 300)
            amounts[(size_t) i] = 0.05f + 0.9f * (float) i / 299.0f;
        else if (i < 700)
            amounts[(size_t) i] = 0.2f + 0.1f * (float) ((i - 300) / 37);     // runs of 37
        else if (i < 760)
            amounts[(size_t) i] = 0.6f + 0.01f * (float) ((i - 700) / 5);     // runs of 5
        else if (i < 800)
            amounts[(size_t) i] = i < 780 ? 0.5f : 0.0f;
        else if (i < 830)
            amounts[(size_t) i] = std::numeric_limits<float>::quiet_NaN();
        else
            amounts[(size_t) i] = i < 1200 ? 1.0f : 0.8f;
    }

    const std::vector<std::vector<float>> input { awkwardSignal (length, 5), awkwardSignal (length, 6) };

    for (int type = 1; type < orvane::numModuleTypes; ++type)
        for (const int numBlocks : { 1, 3 })
            expectSamePaths (type, amounts, false, input, 48000.0, numBlocks, "ramp in " + std::to_string (numBlocks) + " blocks");
}

TEST_F (SimdExactness, DenseInputSweepThroughEveryPowerAndSine)
{
    // Many inputs per type, where an inexact power or sine would show: every float
    // step between 0.999 and 1 and a log-spaced sweep over the whole range.
    std::vector<float> sweep;

    for (float x = 0.999f; x < 1.0f; x = std::nextafter (x, 2.0f))
        sweep.push_back (x);

    for (int i = 0; i < 200000; ++i)
        sweep.push_back ((i % 2 == 0 ? 1.0f : -1.0f) * std::pow (10.0f, -30.0f + 32.0f * (float) i / 200000.0f));

    const std::vector<std::vector<float>> input { sweep };
    const int types[] = { (int) ModuleType::softClip, (int) ModuleType::heavy, (int) ModuleType::asym, (int) ModuleType::fold,
                          (int) ModuleType::sineFold, (int) ModuleType::zeroCross, (int) ModuleType::bitCrush };

    for (const int type : types)
        for (const float v : { 0.07f, 0.5f, 0.93f })
            expectSamePaths (type, { v }, true, input, 48000.0, 1, "sweep, v " + std::to_string (v));
}

TEST_F (SimdExactness, ReusedCoefficientsFollowEveryChangeOfTheirInputs)
{
    // One unit per path through a sequence of constant-amount blocks, each step
    // changing one of the things the coefficients depend on and then going back:
    // the amount (also by a single bit, and -0 against +0), the type (between
    // types with coefficients of the same shape), the rate and the channel
    // count. Odd block lengths run the kernels' padded tails.
    struct Step
    {
        int type;
        float amount;
        double rate;
        int numChannels;
        int length;
    };

    using T = ModuleType;
    const float nextAbove = std::nextafter (0.6f, 1.0f);
    const std::vector<Step> steps {
        { (int) T::softClip, 0.6f, 48000.0, 2, 64 },   { (int) T::softClip, 0.6f, 48000.0, 2, 33 },
        { (int) T::softClip, nextAbove, 48000.0, 2, 64 }, { (int) T::softClip, 0.6f, 48000.0, 2, 7 },
        { (int) T::hardClip, 0.6f, 48000.0, 2, 64 },   { (int) T::softClip, 0.6f, 48000.0, 2, 64 },
        { (int) T::heavy, 0.3f, 48000.0, 2, 130 },     { (int) T::asym, 0.3f, 48000.0, 2, 130 },
        { (int) T::zeroCross, 0.7f, 48000.0, 2, 131 }, { (int) T::zeroCross, 0.2f, 48000.0, 2, 5 },
        { (int) T::dc, 0.0f, 48000.0, 2, 64 },         { (int) T::dc, -0.0f, 48000.0, 2, 64 },
        { (int) T::sampleDivide, 0.6f, 48000.0, 2, 200 }, { (int) T::sampleDivide, 0.6f, 96000.0, 2, 200 },
        { (int) T::sampleDivide, 0.6f, 48000.0, 2, 77 },
        { (int) T::lowPass, 0.6f, 48000.0, 2, 64 },    { (int) T::lowPass, 0.6f, 96000.0, 2, 64 },
        { (int) T::lowPass, 0.6f, 48000.0, 2, 64 },
        { (int) T::pan, 0.3f, 48000.0, 2, 64 },        { (int) T::pan, 0.3f, 48000.0, 3, 64 },
        { (int) T::pan, 0.3f, 48000.0, 2, 64 },       { (int) T::bitCrush, 0.3f, 48000.0, 3, 70 },
        { (int) T::fold, 0.3f, 48000.0, 3, 70 },       { (int) T::sineFold, 0.3f, 48000.0, 3, 70 },
    };

    constexpr int maxChannels = 3;
    int32_t types[4][4] {};
    ModuleSlots scalar, vector;
    scalar.setSimdPath (SimdPath::scalar);
    vector.setSimdPath (SimdPath::avx2);
    scalar.prepare (maxChannels, types);
    vector.prepare (maxChannels, types);

    int previousType = 0;
    uint32_t seed = 100;

    for (const auto& step : steps)
    {
        if (step.type != previousType)
        {
            scalar.slotTypeChanged (2, 1, step.type);
            vector.slotTypeChanged (2, 1, step.type);
            previousType = step.type;
        }

        std::vector<std::vector<float>> expected, actual;

        for (int ch = 0; ch < step.numChannels; ++ch)
            expected.push_back (awkwardSignal (step.length, seed++));

        actual = expected;
        std::vector<float*> expectedPointers, actualPointers;

        for (int ch = 0; ch < step.numChannels; ++ch)
        {
            expectedPointers.push_back (expected[(size_t) ch].data());
            actualPointers.push_back (actual[(size_t) ch].data());
        }

        scalar.process (2, 1, step.type, &step.amount, true, expectedPointers.data(), step.numChannels, step.length, step.rate);
        vector.process (2, 1, step.type, &step.amount, true, actualPointers.data(), step.numChannels, step.length, step.rate);

        const auto difference = firstDifference (expected, actual);
        EXPECT_TRUE (difference.empty()) << orvane::getModuleTypeName (step.type) << ", v " << step.amount << ", rate " << step.rate
                                         << ", " << step.numChannels << " channels: " << difference;
        EXPECT_EQ (bitsOf (scalar.getHoldCounter (2, 1)), bitsOf (vector.getHoldCounter (2, 1)));
    }
}

//==============================================================================
// The whole engine

constexpr int numBands = orvane::numBands;
constexpr int numSlots = orvane::numSlots;

struct SlotSetting
{
    ModuleType type;
    float amount;
};

using Slots = std::array<std::array<SlotSetting, numSlots>, numBands>;

/** A prepared processor on one path, fed by the same noise and automation as its twin. */
class Engine
{
public:
    Engine (SimdPath path, double sampleRateToUse, bool oversampling, int blockSizeToUse, int numChannelsToUse)
        : sampleRate (sampleRateToUse), blockSize (blockSizeToUse), numChannels (numChannelsToUse)
    {
        processor.setSimdPath (path);
        set (ParameterIds::oversamplingId, oversampling ? 1.0f : 0.0f);
    }

    void setSlots (const Slots& slots)
    {
        for (int b = 0; b < numBands; ++b)
            for (int m = 0; m < numSlots; ++m)
            {
                set (ParameterIds::moduleType (b, m), (float) slots[(size_t) b][(size_t) m].type);
                set (ParameterIds::moduleValue (b, m), slots[(size_t) b][(size_t) m].amount);
            }
    }

    void prepare()
    {
        processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Processes the next block of the noise and appends the output. */
    void processBlock (const std::vector<std::vector<float>>& noise, int position)
    {
        juce::AudioBuffer<float> buffer (numChannels, blockSize);

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, noise[(size_t) ch].data() + position, blockSize);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        output.resize ((size_t) numChannels);

        for (int ch = 0; ch < numChannels; ++ch)
            output[(size_t) ch].insert (output[(size_t) ch].end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }

    orvane::OrvaneAudioProcessor processor;
    std::vector<std::vector<float>> output;
    const double sampleRate;
    const int blockSize, numChannels;
};

std::vector<std::vector<float>> noise (int numChannels, int length, uint32_t seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    std::vector<std::vector<float>> n ((size_t) numChannels, std::vector<float> ((size_t) length));

    for (auto& channel : n)
        for (auto& s : channel)
            s = dist (rng);

    return n;
}

/** Renders the same settings and automation on both paths and compares the outputs.
    automate (engine, block) may move parameters before each block. */
template <typename Automation>
void expectSameRender (const Slots& slots, double sampleRate, bool oversampling, int blockSize, int numChannels, int numBlocks,
                       uint32_t seed, Automation&& automate, const std::string& what)
{
    Engine scalar (SimdPath::scalar, sampleRate, oversampling, blockSize, numChannels);
    Engine vector (SimdPath::avx2, sampleRate, oversampling, blockSize, numChannels);
    const auto input = noise (numChannels, blockSize * numBlocks, seed);

    for (auto* engine : { &scalar, &vector })
    {
        engine->setSlots (slots);
        engine->prepare();

        for (int block = 0; block < numBlocks; ++block)
        {
            automate (*engine, block);
            engine->processBlock (input, block * blockSize);
        }
    }

    const auto difference = firstDifference (scalar.output, vector.output);
    EXPECT_TRUE (difference.empty()) << what << ": " << difference;
}

Slots allSlots (ModuleType type, float amount)
{
    Slots slots;

    for (auto& band : slots)
        band.fill ({ type, amount });

    return slots;
}

/** The benchmark's mix: every type once, six of them automated. */
Slots benchmarkMix()
{
    using T = ModuleType;
    return {{
        {{ { T::softClip, 0.5f },  { T::lowPass, 0.3f },   { T::gain, 0.4f },     { T::dc, 0.55f } }},
        {{ { T::asym, 0.6f },      { T::fold, 0.4f },      { T::highPass, 0.2f }, { T::width, 0.7f } }},
        {{ { T::sineFold, 0.5f },  { T::zeroCross, 0.3f }, { T::bitCrush, 0.4f }, { T::pan, 0.6f } }},
        {{ { T::heavy, 0.6f },     { T::sampleDivide, 0.3f }, { T::rectify, 0.5f }, { T::hardClip, 0.7f } }}
    }};
}

TEST_F (SimdExactness, BenchmarkScenariosRenderTheSame)
{
    const auto noAutomation = [] (Engine&, int) {};

    for (const bool oversampling : { false, true })
    {
        for (const int blockSize : { 32, 512 })
        {
            const auto what = std::string (oversampling ? "os on" : "os off") + ", block " + std::to_string (blockSize);
            const int numBlocks = 24576 / blockSize;

            for (int type = 0; type < orvane::numModuleTypes; ++type)
                expectSameRender (allSlots ((ModuleType) type, 0.6f), 48000.0, oversampling, blockSize, 2, numBlocks, 1,
                                  noAutomation, std::string (orvane::getModuleTypeName (type).toRawUTF8()) + ", " + what);

            // The mix, with its six ramping slots moved up and down every 2048 samples.
            const auto mix = benchmarkMix();
            const std::pair<int, int> ramping[] = { { 0, 1 }, { 1, 0 }, { 2, 0 }, { 2, 3 }, { 3, 1 }, { 3, 3 } };

            expectSameRender (mix, 48000.0, oversampling, blockSize, 2, numBlocks, 2, [&] (Engine& engine, int block)
            {
                if ((block * blockSize) % 2048 != 0)
                    return;

                const bool up = (block * blockSize / 2048) % 2 == 1;

                for (const auto& [b, m] : ramping)
                    engine.set (ParameterIds::moduleValue (b, m), mix[(size_t) b][(size_t) m].amount + (up ? 0.15f : 0.0f));
            }, "Mix, " + what);
        }
    }
}

TEST_F (SimdExactness, LowProcessingRatesRenderTheSame)
{
    // Below 40 kHz the shortest Sample Divide period is less than one sample, so
    // its counter can pass twice the period, and the top of the filters' cutoff
    // range reaches half the rate. Quality off: the host rate is the processing rate.
    const double rates[] = { 8000.0, 22050.0, 32000.0 };
    const auto noAutomation = [] (Engine&, int) {};

    for (const double rate : rates)
    {
        const auto what = ", " + std::to_string ((int) rate) + " Hz";

        for (int type = 1; type < orvane::numModuleTypes; ++type)
            for (const float amount : { 0.01f, 0.6f })
                expectSameRender (allSlots ((ModuleType) type, amount), rate, false, 100, 2, 40, 3, noAutomation,
                                  std::string (orvane::getModuleTypeName (type).toRawUTF8()) + " at " + std::to_string (amount) + what);

        expectSameRender (benchmarkMix(), rate, false, 100, 2, 40, 4, noAutomation, "Mix" + what);
    }
}

TEST_F (SimdExactness, RandomSettingsWithAutomationRenderTheSame)
{
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        std::mt19937 rng (seed);
        std::uniform_int_distribution<int> anyType (0, orvane::numModuleTypes - 1);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        Slots slots;

        for (auto& band : slots)
            for (auto& slot : band)
                slot = { (ModuleType) anyType (rng), unit (rng) };

        const bool oversampling = seed % 2 == 0;
        const int blockSizes[] { 32, 100, 512, 777 };
        const int blockSize = blockSizes[seed % 4];
        const int numChannels = 2;

        // Before some blocks, random amounts, types, band gains and crossovers move.
        std::mt19937 moves (seed * 7919);
        std::vector<std::vector<std::pair<juce::String, float>>> automation (48);

        for (auto& block : automation)
        {
            if (unit (moves) < 0.6f)
                continue;

            const int b = (int) (unit (moves) * 3.99f), m = (int) (unit (moves) * 3.99f);
            block.emplace_back (ParameterIds::moduleValue (b, m), unit (moves));

            if (unit (moves) < 0.2f)
                block.emplace_back (ParameterIds::moduleType (b, m), (float) anyType (moves));

            if (unit (moves) < 0.2f)
                block.emplace_back (ParameterIds::gain (b), unit (moves));

            if (b > 0 && unit (moves) < 0.2f)
                block.emplace_back (ParameterIds::crossover (b), unit (moves));
        }

        expectSameRender (slots, 48000.0, oversampling, blockSize, numChannels, (int) automation.size(), seed + 100,
                          [&] (Engine& engine, int block)
                          {
                              for (const auto& [id, value] : automation[(size_t) block])
                                  engine.set (id, value);
                          },
                          "random settings, seed " + std::to_string (seed));
    }
}

} // namespace
