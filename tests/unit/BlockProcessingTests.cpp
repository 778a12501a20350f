/*
 * Checks the processor's block output against a reference built from a separately prepared
 * CrossoverNetwork. The fixture prepares a processor at 48 kHz with 512-sample blocks and
 * oversampling off. Tests change parameters through set, then call prepare again so the filters
 * start from fresh states, and render a whole signal in host-sized pieces after one silent block.
 * referenceBands gives the expected per-band signals from one call on fresh filters, and
 * maxDifference compares the rendered output with the sum of the bands that should be heard.
 */
#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

// The reference network and the processor must run at the same rate, or their filter coefficients
// differ and no comparison below holds.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Uniform noise in [-0.5, 0.5): nextFloat gives [0, 1), and times 2, minus 1, halved maps that
// onto the range; a fixed seed makes each test's input repeatable.
juce::AudioBuffer<float> makeNoise (int channels, int length, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, length);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * 0.5f);

    return buffer;
}

/** The four bands of a signal through a crossover network tuned like a fresh
    processor's, at the host rate. */
std::array<juce::AudioBuffer<float>, 4> referenceBands (const juce::AudioBuffer<float>& input)
{
    CrossoverNetwork network;
    // The whole input length is the maximum block, so the single process call below covers the
    // entire signal.
    network.prepare ({ rate, (juce::uint32) input.getNumSamples(), (juce::uint32) input.getNumChannels() });
    // The crossovers sit at normalised 0.25, 0.5 and 0.75, spread evenly over the parameter range.
    network.setCrossovers ({ OrvaneAudioProcessor::crossoverToHz (0.25f),
                             OrvaneAudioProcessor::crossoverToHz (0.5f),
                             OrvaneAudioProcessor::crossoverToHz (0.75f) });

    juce::AudioBuffer<float> bands[4];

    for (auto& band : bands)
        band.setSize (input.getNumChannels(), input.getNumSamples());

    // The reference runs in one call while the processor runs in host blocks, so a match within
    // the tests' tolerances also shows the splitting into blocks adds nothing.
    network.process (juce::dsp::AudioBlock<const float> (input), bands, input.getNumSamples());
    return { bands[0], bands[1], bands[2], bands[3] };
}

// Returns the largest absolute per-sample difference, walking a's channels and samples, so b must
// have at least as many of each as a.
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;

    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));

    return worst;
}

/** A processor at 48 kHz without oversampling whose bands have faded in. */
class BlockProcessing : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        // Oversampling is switched off before prepare, so processing runs at the host rate and its
        // filters line up with the reference's.
        set ("oversampling", 0.0f);
        prepare (rate, blockSize);
    }

    /** Renders a whole signal in host blocks, starting right after the fade-in. */
    juce::AudioBuffer<float> render (juce::AudioBuffer<float> signal, int hostBlock = blockSize)
    {
        processSilence (1);

        for (int start = 0; start < signal.getNumSamples(); start += hostBlock)
        {
            const auto length = juce::jmin (hostBlock, signal.getNumSamples() - start);
            // The piece aliases signal's channel pointers from start, so processing writes the
            // output back into signal in place; with 5 * 512 + 17 samples the loop makes five full
            // pieces and then one of 17.
            juce::AudioBuffer<float> piece (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
            process (piece);
        }

        // The signal is taken by value, so the caller's input stays intact and the returned buffer
        // holds only the output.
        return signal;
    }

    /** Fills every band's first slot with a module that silences its processed signal. */
    void silenceProcessedSignals()
    {
        for (int b = 0; b < numBands; ++b)
            set (ParameterIds::moduleType (b, 0), (float) ModuleType::gain);
    }
};

TEST_F (BlockProcessing, EmptyBlocksChangeNothing)
{
    // A separate processor that was never prepared, unlike the fixture's.
    OrvaneAudioProcessor fresh;
    fresh.parameters.getParameter ("wet")->setValueNotifyingHost (0.3f);

    // One buffer has no channels and the other has no samples; neither may count as a processed
    // block.
    for (auto [channels, length] : { std::pair { 0, 64 }, std::pair { 2, 0 } })
    {
        juce::AudioBuffer<float> empty (channels, length);
        juce::MidiBuffer midi;
        fresh.processBlock (empty, midi);
    }

    ProcessorTestAccess freshEngine (fresh);
    EXPECT_FALSE (freshEngine.hasRunOrLoaded());
    // The wet change stays pending because no real block ever applied it.
    EXPECT_TRUE (freshEngine.isPending (ParameterIds::wetIndex));
    EXPECT_EQ (freshEngine.numChannels(), 0);
}

TEST_F (BlockProcessing, ABlockBeforeAnyPreparationPassesThroughUnchanged)
{
    OrvaneAudioProcessor fresh;
    const auto input = makeNoise (2, 300, 1);
    auto buffer = input;
    juce::MidiBuffer midi;
    fresh.processBlock (buffer, midi);

    // Exact equality: without preparation the samples must come back bit for bit.
    EXPECT_EQ (maxDifference (buffer, input), 0.0f);
}

TEST_F (BlockProcessing, WithEveryModuleOffTheOutputIsTheSumOfTheBands)
{
    const auto input = makeNoise (2, 4096, 2);
    const auto bands = referenceBands (input);
    // Starts from the lowest band and adds the other three into it.
    auto expected = bands[0];

    for (int b = 1; b < 4; ++b)
        for (int ch = 0; ch < 2; ++ch)
            expected.addFrom (ch, 0, bands[(size_t) b], ch, 0, input.getNumSamples());

    // The reference starts from fresh filter states, like the processor after
    // its silent first block.
    EXPECT_LT (maxDifference (render (input), expected), 1.0e-5f);
}

TEST_F (BlockProcessing, TheBandSumIsFlatInMagnitude)
{
    // 1 << 13 = 8192 samples, so one block holds the impulse and its response.
    constexpr int order = 13, size = 1 << order;
    juce::AudioBuffer<float> impulse (1, size);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);

    auto monoProcessor = std::make_unique<OrvaneAudioProcessor>();
    monoProcessor->parameters.getParameter ("oversampling")->setValueNotifyingHost (0.0f);
    // Mono, with the block size equal to the buffer, so each processBlock call handles the whole
    // buffer at once.
    monoProcessor->setPlayConfigDetails (1, 1, rate, size);
    monoProcessor->prepareToPlay (rate, size);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> silence (1, size);
    silence.clear();
    monoProcessor->processBlock (silence, midi);
    monoProcessor->processBlock (impulse, midi);

    // JUCE's frequency-only transform works in place on 2 * size floats and leaves magnitudes in
    // the first half.
    std::vector<float> spectrum (2 * size, 0.0f);
    std::copy_n (impulse.getReadPointer (0), size, spectrum.begin());
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (spectrum.data());

    // Bin 0 and the Nyquist bin are skipped; every other magnitude must lie within 1e-3 of the
    // impulse's flat magnitude of 1.
    for (int bin = 1; bin < size / 2; ++bin)
        ASSERT_NEAR (spectrum[(size_t) bin], 1.0f, 1.0e-3f) << "bin " << bin;
}

TEST_F (BlockProcessing, MuteSoloAndBypassSelectWhichDryBandsAreHeard)
{
    // With the processed signals silenced, each band contributes its dry signal
    // exactly when it is bypassed and heard.
    struct Case
    {
        // Each array is indexed by band.
        bool muted[4], soloed[4], bypassed[4];
        bool heard[4];
    };

    // Row three: band 1 muted and band 3 unbypassed leave bands 0 and 2. Row four: a solo on band
    // 2 leaves only it. Row five: band 0 is both muted and soloed yet heard, while muted band 2 is
    // not.
    const Case cases[] = {
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { { 0, 1, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 0 }, { 1, 0, 1, 0 } },
        { { 0, 0, 0, 0 }, { 0, 0, 1, 0 }, { 1, 1, 1, 1 }, { 0, 0, 1, 0 } },
        { { 1, 0, 1, 0 }, { 1, 0, 0, 0 }, { 1, 1, 1, 1 }, { 1, 0, 0, 0 } },
        { { 1, 1, 1, 1 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } },
    };

    silenceProcessedSignals();
    const auto input = makeNoise (2, 2048, 3);

    for (const auto& c : cases)
    {
        for (int b = 0; b < numBands; ++b)
        {
            // By the rule tested below, 0.5 gives (2 * 0.5)^2 = 1, unity gain.
            set (ParameterIds::gain (b), 0.5f);   // un-muting may not leave a band silent
            set (ParameterIds::mute (b), c.muted[b] ? 1.0f : 0.0f);
            set (ParameterIds::solo (b), c.soloed[b] ? 1.0f : 0.0f);
            set (ParameterIds::bypass (b), c.bypassed[b] ? 1.0f : 0.0f);
        }

        prepare (rate, blockSize);   // fresh filter states, to compare with the reference
        const auto output = render (input);
        const auto bands = referenceBands (input);

        juce::AudioBuffer<float> expected (2, input.getNumSamples());
        expected.clear();

        // Only the bands marked heard go into the expected sum.
        for (int b = 0; b < 4; ++b)
            if (c.heard[b])
                for (int ch = 0; ch < 2; ++ch)
                    expected.addFrom (ch, 0, bands[(size_t) b], ch, 0, input.getNumSamples());

        EXPECT_LT (maxDifference (output, expected), 1.0e-5f)
            << "muted " << c.muted[0] << c.muted[1] << c.muted[2] << c.muted[3]
            << " soloed " << c.soloed[0] << c.soloed[1] << c.soloed[2] << c.soloed[3]
            << " bypassed " << c.bypassed[0] << c.bypassed[1] << c.bypassed[2] << c.bypassed[3];
    }
}

TEST_F (BlockProcessing, WetZeroGivesTheDrySumWhateverTheModulesDo)
{
    // One module type per band, at amount 0.8 and gain 0.9, so the processed signals clearly
    // differ from the dry bands.
    const int types[] = { 3, 6, 9, 11 };

    for (int b = 0; b < numBands; ++b)
    {
        set (ParameterIds::moduleType (b, 0), (float) types[b]);
        set (ParameterIds::moduleValue (b, 0), 0.8f);
        set (ParameterIds::gain (b), 0.9f);
    }

    // Set before prepare, like the module settings, so the render begins with these values.
    set ("wet", 0.0f);
    prepare (rate, blockSize);

    const auto input = makeNoise (2, 2048, 4);
    const auto output = render (input);
    const auto bands = referenceBands (input);
    auto expected = bands[0];

    for (int b = 1; b < 4; ++b)
        for (int ch = 0; ch < 2; ++ch)
            expected.addFrom (ch, 0, bands[(size_t) b], ch, 0, input.getNumSamples());

    EXPECT_LT (maxDifference (output, expected), 1.0e-5f);
}

TEST_F (BlockProcessing, BandGainIsTheSquareOfTwiceTheParameter)
{
    silenceProcessedSignals();

    for (int b = 0; b < numBands; ++b)
    {
        set (ParameterIds::moduleType (b, 0), (float) ModuleType::none);
        set (ParameterIds::gain (b), 0.25f);   // (2 * 0.25)^2 = 0.25
    }

    prepare (rate, blockSize);
    const auto input = makeNoise (2, 1024, 5);
    const auto output = render (input);
    // Used only for its size; it is cleared two lines down.
    auto expected = referenceBands (input)[0];
    const auto bands = referenceBands (input);
    expected.clear();

    for (int b = 0; b < 4; ++b)
        for (int ch = 0; ch < 2; ++ch)
            expected.addFrom (ch, 0, bands[(size_t) b], ch, 0, input.getNumSamples(), 0.25f);

    EXPECT_LT (maxDifference (output, expected), 1.0e-5f);
}

TEST_F (BlockProcessing, RampsReachTheirTargetsInOneMillisecondOfSamples)
{
    struct Case
    {
        bool oversampling;
        // Both cases come to 48: 1 ms at 48 kHz is 48 host samples, and with oversampling the
        // longer ramp in processing samples still spans 48 host samples.
        int hostSamples;   // floor (0.001 * processing rate), counted in host samples
    };

    for (const auto& c : { Case { false, 48 }, Case { true, 48 } })
    {
        set ("oversampling", c.oversampling ? 1.0f : 0.0f);
        prepare (rate, blockSize);
        processSilence (1);

        set ("wet", 0.0f);
        set ("b2gain", 1.0f);
        set ("b1m1val", 0.5f);
        set ("b1m1id", (float) ModuleType::gain);

        // Forty-seven samples, one short of the ramp, so wet and the band gain must still be
        // moving.
        juce::AudioBuffer<float> oneShort (2, c.hostSamples - 1);
        oneShort.clear();
        process (oneShort);

        // The checks read preset 0's stored values.
        const auto& active = processor.presets[0];
        EXPECT_GT (load (active.wet), 0.0f) << c.oversampling;
        EXPECT_LT (load (active.bandGains[2]), 1.0f);

        juce::AudioBuffer<float> last (2, 1);
        last.clear();
        process (last);

        EXPECT_EQ (load (active.wet), 0.0f);
        EXPECT_EQ (load (active.bandGains[2]), 1.0f);
        EXPECT_EQ (load (active.moduleValues[1][1]), 0.5f) << "a new module starts at its amount at once";
        // Restores the values changed above so the next case starts from the same settings.
        set ("wet", 1.0f);
        set ("b2gain", 0.5f);
        set ("b1m1id", 0.0f);
    }
}

TEST_F (BlockProcessing, OversamplingDelaysTheOutputByTheReportedLatency)
{
    // Render the same low-frequency signal with and without oversampling; the
    // lag between the two is the latency the host compensates for.
    const auto renderWith = [] (bool oversampling)
    {
        OrvaneAudioProcessor p;
        p.parameters.getParameter ("oversampling")->setValueNotifyingHost (oversampling ? 1.0f : 0.0f);
        p.setPlayConfigDetails (1, 1, rate, blockSize);
        p.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> buffer (1, 8 * blockSize);

        // Two sines at 0.013 and 0.031 radians per sample, about 99 Hz and 237 Hz at 48 kHz, well
        // inside the band the oversampling filters pass.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, (float) (std::sin (i * 0.013) + 0.5 * std::sin (i * 0.031 + 1.0)));

        juce::MidiBuffer midi;

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 1, start, blockSize);
            p.processBlock (piece, midi);
        }

        return std::pair { buffer, p.getLatencySamples() };
    };

    const auto [plainOutput, plainLatency] = renderWith (false);
    const auto [oversampledOutput, latency] = renderWith (true);
    ASSERT_EQ (plainLatency, 0);
    ASSERT_GT (latency, 0);

    // Searches lags from 0 up to three times the latency for the one with the smallest squared
    // error.
    int bestLag = -1;
    double bestError = std::numeric_limits<double>::max();

    for (int lag = 0; lag <= 3 * latency; ++lag)
    {
        double error = 0.0;

        // Blocks 2 to 6 skip the start-up transient; i + lag must stay below 8 * 512, so this
        // needs 3 * latency to be at most 512.
        for (int i = 2 * blockSize; i < 7 * blockSize; ++i)
            error += std::pow (oversampledOutput.getSample (0, i + lag) - plainOutput.getSample (0, i), 2.0);

        if (error < bestError)
        {
            bestError = error;
            bestLag = lag;
        }
    }

    EXPECT_EQ (bestLag, latency);
}

TEST_F (BlockProcessing, ALongerBlockThanAnnouncedIsProcessedInPieces)
{
    // Modules in two bands make the comparison cover more than the crossover.
    set ("b1m0id", (float) ModuleType::sineFold);
    set ("b1m0val", 0.6f);
    set ("b2m2id", (float) ModuleType::sampleDivide);
    set ("b2m2val", 0.5f);
    const auto input = makeNoise (2, 5 * blockSize + 17, 6);

    prepare (rate, blockSize);
    // Re-preparing between the two renders resets the state, so the only difference is 512-sample
    // pieces against one block of 2577, longer than announced.
    const auto inAnnouncedBlocks = render (input, blockSize);
    prepare (rate, blockSize);
    const auto inOneLongBlock = render (input, input.getNumSamples());

    EXPECT_EQ (maxDifference (inAnnouncedBlocks, inOneLongBlock), 0.0f);
}

TEST_F (BlockProcessing, NonFiniteInputIsSilenceAndDoesNotPoisonTheFilters)
{
    auto input = makeNoise (2, blockSize, 7);
    // A NaN and both infinities, on different channels and samples.
    input.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    input.setSample (1, 20, std::numeric_limits<float>::infinity());
    input.setSample (1, 30, -std::numeric_limits<float>::infinity());
    process (input);

    for (int block = 0; block < 4; ++block)
    {
        auto next = makeNoise (2, blockSize, 8 + block);
        process (next);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (next.getSample (ch, i)));

        // The output must not just have been silenced.
        EXPECT_GT (next.getMagnitude (0, blockSize), 0.0f);
    }
}

TEST_F (BlockProcessing, BandsWithAnOffsettingModulePassTheDcBlocker)
{
    // With the default modules no band has its blocker on.
    processSilence (1);

    for (int b = 0; b < numBands; ++b)
        EXPECT_FALSE (engine.dcBlockActive (b));

    set ("b1m3id", (float) ModuleType::asym);
    set ("b3m0id", (float) ModuleType::dc);
    set ("b3m0val", 0.5f);   // no offset at all, still blocked
    processSilence (1);

    EXPECT_FALSE (engine.dcBlockActive (0));
    // Band 1 gets the blocker from the asym module in slot 3, band 3 from the dc module, and band
    // 0 is untouched.
    EXPECT_TRUE (engine.dcBlockActive (1));
    EXPECT_TRUE (engine.dcBlockActive (3));

    set ("b1m3id", (float) ModuleType::rectify);
    processSilence (1);
    EXPECT_TRUE (engine.dcBlockActive (1));

    // Swapping rectify for fold turns band 1's blocker off again.
    set ("b1m3id", (float) ModuleType::fold);
    processSilence (1);
    EXPECT_FALSE (engine.dcBlockActive (1));
}

TEST_F (BlockProcessing, ADcModuleLeavesNoOffsetInTheOutput)
{
    set ("b0m0id", (float) ModuleType::dc);
    set ("b0m0val", 1.0f);   // +0.5
    processSilence (40);     // over 0.4 s for the blocker to settle

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    process (buffer);

    // Checks the block's last sample, when the offset has had the longest time to decay.
    EXPECT_LT (std::abs (buffer.getSample (0, blockSize - 1)), 0.01f);
}

TEST_F (BlockProcessing, RandomSettingsOnNoiseNeverGiveNonFiniteOrRunawayOutput)
{
    // Seeded, so a failing round repeats exactly.
    juce::Random random (99);
    const int blockSizes[] = { 1, 7, 64, 333, 512 };

    for (int round = 0; round < 60; ++round)
    {
        // Every tenth round prepares again at 44.1 or 96 kHz, with 1 + nextInt (2), one or two, as
        // the third argument.
        if (round % 10 == 0)
            prepare (random.nextBool() ? 44100.0 : 96000.0, 512, 1 + random.nextInt (2));

        for (int change = 0; change < 8; ++change)
        {
            const auto index = random.nextInt (ParameterIds::numParameters);

            // The A/B switch moves on only about a quarter of the picks that land on it.
            if (index != ParameterIds::abIndex || random.nextInt (4) == 0)
                processor.getParameters()[index]->setValueNotifyingHost (random.nextFloat());
        }

        const auto channels = processor.getTotalNumInputChannels();
        const auto length = blockSizes[random.nextInt ((int) std::size (blockSizes))];
        auto buffer = makeNoise (channels, length, round);
        // Up to four times the noise's 0.5 peak, so inputs reach about 2.
        buffer.applyGain (random.nextFloat() * 4.0f);
        process (buffer);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)) && std::abs (buffer.getSample (ch, i)) < 2000.0f)
                    << "round " << round << " sample " << i << ": " << buffer.getSample (ch, i);
    }
}

} // namespace
} // namespace orvane::test
