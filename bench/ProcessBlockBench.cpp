// Google Benchmark cases for OrvaneAudioProcessor::processBlock: a whole engine at
// 48 kHz stereo, fed with noise, timed after its fades and ramps have settled.

#include "ProcessBlockBench.h"

#include "processor/PluginProcessor.h"
#include "processor/dsp/CrossoverNetwork.h"

#include <benchmark/benchmark.h>
#include <array>

namespace orvane::bench
{

namespace
{
constexpr int numChannels = 2;
constexpr int noiseLength = 1 << 15;       // a multiple of every block size
constexpr int automationPeriod = 2048;     // host samples between two moves of the mix's ramping amounts
constexpr float automationStep = 0.15f;    // how far such a move goes

struct SlotSetting
{
    ModuleType type = ModuleType::none;
    float amount = 0.0f;
    bool ramps = false;
};

using Slots = std::array<std::array<SlotSetting, numSlots>, numBands>;

Slots allSlots (ModuleType type)
{
    Slots slots;

    for (auto& band : slots)
        band.fill ({ type, 0.6f, false });

    return slots;
}

/** Every type once, spread over the bands, six of them with amounts that move. */
Slots heavyMix()
{
    using T = ModuleType;
    return {{
        {{ { T::softClip, 0.5f, false },  { T::lowPass, 0.3f, true },   { T::gain, 0.4f, false },     { T::dc, 0.55f, false } }},
        {{ { T::asym, 0.6f, true },       { T::fold, 0.4f, false },     { T::highPass, 0.2f, false }, { T::width, 0.7f, false } }},
        {{ { T::sineFold, 0.5f, true },   { T::zeroCross, 0.3f, false },{ T::bitCrush, 0.4f, false }, { T::pan, 0.6f, true } }},
        {{ { T::heavy, 0.6f, false },     { T::sampleDivide, 0.3f, true }, { T::rectify, 0.5f, false }, { T::hardClip, 0.7f, true } }}
    }};
}

/** A loop of white noise at half scale, handed out block by block. */
class NoiseSource
{
public:
    NoiseSource()
    {
        juce::Random random (4);

        for (auto& channel : samples)
        {
            channel.resize ((size_t) noiseLength);

            for (auto& sample : channel)
                sample = 0.5f * (2.0f * random.nextFloat() - 1.0f);
        }
    }

    void fill (juce::AudioBuffer<float>& buffer) noexcept
    {
        const auto length = buffer.getNumSamples();

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, samples[(size_t) ch].data() + position, length);

        position = (position + length) % noiseLength;
    }

private:
    std::array<std::vector<float>, numChannels> samples;
    int position = 0;
};

/** A prepared processor with its slots set, and a host-like block loop around it. */
class Rig
{
public:
    Rig (const Slots& slotSettings, SimdPath path, bool oversampling, int blockSizeToUse)
        : slots (slotSettings), blockSize (blockSizeToUse), buffer (numChannels, blockSizeToUse)
    {
        processor.setSimdPath (path);
        set (ParameterIds::oversamplingId, oversampling ? 1.0f : 0.0f);

        for (int b = 0; b < numBands; ++b)
        {
            for (int m = 0; m < numSlots; ++m)
            {
                const auto& slot = slots[(size_t) b][(size_t) m];
                set (ParameterIds::moduleType (b, m), (float) slot.type);
                set (ParameterIds::moduleValue (b, m), slot.amount);
            }
        }

        processor.setPlayConfigDetails (numChannels, numChannels, benchSampleRate, blockSize);
        processor.prepareToPlay (benchSampleRate, blockSize);

        // The type changes' cross-fades, the first ramps and the DC blockers settle here.
        for (int settled = 0; settled < juce::jmax (4 * blockSize, (int) benchSampleRate / 10); settled += blockSize)
            processNextBlock();
    }

    void processNextBlock()
    {
        noise.fill (buffer);
        sinceAutomation += blockSize;

        if (sinceAutomation >= automationPeriod)
        {
            sinceAutomation = 0;
            moveRampingAmounts();
        }

        processor.processBlock (buffer, midi);
    }

    const float* output() const noexcept    { return buffer.getReadPointer (0); }

private:
    void set (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Like a host's automation: the ramping slots' amounts go up and down by a step. */
    void moveRampingAmounts()
    {
        movedUp = ! movedUp;

        for (int b = 0; b < numBands; ++b)
            for (int m = 0; m < numSlots; ++m)
                if (const auto& slot = slots[(size_t) b][(size_t) m]; slot.ramps)
                    set (ParameterIds::moduleValue (b, m), slot.amount + (movedUp ? automationStep : 0.0f));
    }

    OrvaneAudioProcessor processor;
    const Slots slots;
    const int blockSize;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    NoiseSource noise;
    int sinceAutomation = 0;
    bool movedUp = false;
};

/** The same split and sum without the processor around it: the up-sampler, the
    nine crossover filters, the band sum and the down-sampler, set up as the
    processor sets them up. What the engine adds to this is its own overhead. */
class CrossoversOnlyRig
{
public:
    CrossoversOnlyRig (SimdPath path, bool oversamplingOn, int blockSizeToUse)
        : oversampling (oversamplingOn), blockSize (blockSizeToUse), buffer (numChannels, blockSizeToUse)
    {
        network.setSimdPath (path);
        const auto rate = oversampling ? 2.0 * benchSampleRate : benchSampleRate;
        network.prepare ({ rate, (juce::uint32) (2 * blockSize), (juce::uint32) numChannels });

        const float raw[numCrossovers] { 0.25f, 0.5f, 0.75f };
        float positions[numCrossovers];
        OrvaneAudioProcessor::clampCrossovers (raw, positions);
        network.setCrossovers ({ OrvaneAudioProcessor::crossoverToHz (positions[0]),
                                 OrvaneAudioProcessor::crossoverToHz (positions[1]),
                                 OrvaneAudioProcessor::crossoverToHz (positions[2]) });

        for (auto& band : bands)
            band.setSize (numChannels, 2 * blockSize);

        oversampler.initProcessing ((size_t) blockSize);
        oversampler.setUsingIntegerLatency (true);

        buffer.clear();

        for (int settled = 0; settled < 4; ++settled)
            processNextBlock();
    }

    void processNextBlock() noexcept
    {
        const juce::ScopedNoDenormals noDenormals;
        noise.fill (buffer);

        juce::dsp::AudioBlock<float> hostBlock (buffer);
        auto source = oversampling ? oversampler.processSamplesUp (hostBlock) : hostBlock;
        const auto numSamples = (int) source.getNumSamples();

        network.process (source, bands, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* out = source.getChannelPointer ((size_t) ch);
            juce::FloatVectorOperations::copy (out, bands[0].getReadPointer (ch), numSamples);

            for (int b = 1; b < numBands; ++b)
                juce::FloatVectorOperations::add (out, bands[b].getReadPointer (ch), numSamples);
        }

        if (oversampling)
            oversampler.processSamplesDown (hostBlock);
    }

    const float* output() const noexcept    { return buffer.getReadPointer (0); }

private:
    const bool oversampling;
    const int blockSize;
    juce::AudioBuffer<float> buffer;
    NoiseSource noise;
    CrossoverNetwork network;
    juce::AudioBuffer<float> bands[numBands];
    juce::dsp::Oversampling<float> oversampler { (size_t) numChannels, 1,
                                                 juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false };
};

template <typename RigType, typename... Settings>
void runBlocks (benchmark::State& state, const Settings&... settings)
{
    const auto oversampling = state.range (0) != 0;
    const auto blockSize = (int) state.range (1);
    RigType rig (settings..., oversampling, blockSize);

    for (auto _ : state)
    {
        rig.processNextBlock();
        benchmark::DoNotOptimize (rig.output());
        benchmark::ClobberMemory();
    }

    const auto samples = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["realtime"] = benchmark::Counter (samples / benchSampleRate, benchmark::Counter::kIsRate);
}

void withBenchArguments (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct ({ { 0, 1 }, { 32, 128, 512, 2048 } })->ArgNames ({ "os", "block" });
}

/** A case on the fastest path this CPU has, and on the scalar reference under the
    same name with scalarSuffix, so that one run measures both. */
void registerCase (const juce::String& name, const Slots& slots)
{
    for (const auto path : { bestSimdPath(), SimdPath::scalar })
    {
        const auto caseName = processBlockPrefix + name.removeCharacters (" ") + (path == SimdPath::scalar ? scalarSuffix : "");
        withBenchArguments (benchmark::RegisterBenchmark (caseName.toRawUTF8(),
                                                          [slots, path] (benchmark::State& state) { runBlocks<Rig> (state, slots, path); }));
    }
}

} // namespace

void registerProcessBlockBenchmarks()
{
    registerCase (floorCaseName, allSlots (ModuleType::none));

    for (const auto path : { bestSimdPath(), SimdPath::scalar })
        withBenchArguments (benchmark::RegisterBenchmark ((juce::String (processBlockPrefix) + crossoversOnlyCaseName
                                                              + (path == SimdPath::scalar ? scalarSuffix : "")).toRawUTF8(),
                                                          [path] (benchmark::State& state) { runBlocks<CrossoversOnlyRig> (state, path); }));

    for (int type = 1; type < numModuleTypes; ++type)
        registerCase (getModuleTypeName (type), allSlots ((ModuleType) type));

    registerCase ("Mix", heavyMix());
}

} // namespace orvane::bench
