// Google Benchmark cases for orvane::ModuleSlots::process: one slot of each module
// type over a 512-sample stereo block at 48 kHz, with a constant amount and with an
// amount that ramps over the whole block (every sample a new value: the worst case),
// on the scalar reference (path 0) and on the fastest path this CPU has (path 1).
// Part of OrvaneBenchmarks, whose main is in BenchMain.cpp.

#include "processor/dsp/ModuleSlots.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr double sampleRate = 48000.0;

struct SlotBench
{
    explicit SlotBench (int type, orvane::SimdPath path = orvane::SimdPath::scalar)
    {
        slots.setSimdPath (path);

        int32_t types[4][4];
        for (auto& band : types)
            for (auto& slot : band)
                slot = type;

        slots.prepare (numChannels, types);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            input[ch].resize (blockSize);
            work[ch].resize (blockSize);
            pointers[ch] = work[ch].data();

            for (int i = 0; i < blockSize; ++i)   // a 220 Hz sine with a little of a 3.3 kHz one, different per channel
                input[ch][(size_t) i] = (float) (0.8 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * i / sampleRate + ch)
                                                 + 0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * 3300.0 * i / sampleRate));
        }

        ramp.resize (blockSize);
        for (int i = 0; i < blockSize; ++i)
            ramp[(size_t) i] = 0.3f + 0.4f * (float) i / (float) (blockSize - 1);   // 0.3 to 0.7, never 0 or 0.5 exactly
    }

    void run (int type, bool ramping) noexcept
    {
        for (int ch = 0; ch < numChannels; ++ch)
            std::memcpy (work[ch].data(), input[ch].data(), sizeof (float) * blockSize);

        slots.process (0, 0, type, ramping ? ramp.data() : &constantAmount, ! ramping,
                       pointers, numChannels, blockSize, sampleRate);
    }

    orvane::ModuleSlots slots;
    std::vector<float> input[numChannels], work[numChannels];
    float* pointers[numChannels] {};
    std::vector<float> ramp;
    float constantAmount = 0.6f;
};

void setCounters (benchmark::State& state)
{
    state.SetItemsProcessed ((int64_t) state.iterations() * blockSize);
}

void BM_ModuleSlot (benchmark::State& state)
{
    const int type = (int) state.range (0);
    const bool ramping = state.range (1) != 0;
    const auto path = state.range (2) != 0 ? orvane::bestSimdPath() : orvane::SimdPath::scalar;
    const juce::ScopedNoDenormals noDenormals;
    SlotBench bench (type, path);

    for (auto _ : state)
    {
        bench.run (type, ramping);
        benchmark::DoNotOptimize (bench.work[0].data());
        benchmark::DoNotOptimize (bench.work[1].data());
        benchmark::ClobberMemory();
    }

    setCounters (state);
    state.SetLabel ((orvane::getModuleTypeName (type) + (ramping ? " ramp" : " const")
                     + (path == orvane::SimdPath::scalar ? " scalar" : " avx2")).toStdString());
}

/** The block copy that every case above includes, for reference. */
void BM_ModuleSlotCopyOnly (benchmark::State& state)
{
    SlotBench bench (0);

    for (auto _ : state)
    {
        bench.run (0, false);   // type 0: process returns at once
        benchmark::DoNotOptimize (bench.work[0].data());
        benchmark::ClobberMemory();
    }

    setCounters (state);
}

} // namespace

BENCHMARK (BM_ModuleSlot)
    ->ArgsProduct ({ benchmark::CreateDenseRange (1, 16, 1), { 0, 1 }, { 0, 1 } })
    ->ArgNames ({ "type", "ramp", "simd" });

BENCHMARK (BM_ModuleSlotCopyOnly);
