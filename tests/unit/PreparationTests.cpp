/*
 * Tests how prepareToPlay, sample rate, block size, channel count and the Quality (oversampling)
 * switch shape several results: the engine's setup, the latency the host is told about, and the
 * length of parameter ramps. A LatencyReports listener is attached in SetUp and records the
 * latency at every change notice the host would receive. Tests use it to check that notices come
 * only when latency really moves. Tests whose outcome depends on history build a fresh processor
 * per case, so earlier runs cannot leak state into later ones.
 */
#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

/** Counts the latency changes that the processor tells its host about. */
struct LatencyReports : juce::AudioProcessorListener
{
    // Parameter notices do not matter here; the empty override only satisfies the interface.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        // Other change details are ignored. The value recorded is the latency after the change.
        if (details.latencyChanged)
            reported.push_back (p->getLatencySamples());
    }

    std::vector<int> reported;
};

class Preparation : public ProcessorFixture
{
protected:
    // The listener is attached before each test body, so changes made even before the first
    // prepare are recorded.
    void SetUp() override    { processor.addListener (&reports); }
    void TearDown() override { processor.removeListener (&reports); }

    /** Steps a ramp to its end and returns how many samples that took. */
    static int rampLength (Ramp& ramp)
    {
        int steps = 0;

        // A ramp that is not smoothing gives 0; each getNextValue call advances it by one sample.
        while (ramp.isSmoothing())
        {
            ramp.getNextValue();
            ++steps;
        }

        return steps;
    }

    LatencyReports reports;
};

TEST_F (Preparation, PrepareToPlayPreparesTheEngineWithTheLatencyTheHostAlreadyKnows)
{
    prepare (44100.0, 256);

    EXPECT_TRUE (engine.dspPrepared());
    EXPECT_EQ (engine.numChannels(), 2);
    EXPECT_TRUE (engine.dspOversampled());
    // Quality is on by default, so the engine runs at twice the host rate: 44100 becomes 88200.
    EXPECT_EQ (engine.processingRate(), 88200);

    const auto latency = processor.getOversamplingLatency();
    EXPECT_GT (latency, 0);
    EXPECT_EQ (processor.getLatencySamples(), latency);
    EXPECT_TRUE (reports.reported.empty()) << "known from construction, so preparing asks the host for no restart";
}

TEST_F (Preparation, HighRatesTurnOversamplingOffOnlyBeforeAnythingHasRun)
{
    // oversamplingAfter is the expected state of both the live flag and the parameter after
    // preparing at rate.
    struct Case
    {
        double rate;
        bool runFirst;
        bool oversamplingAfter;
    };

    // The cut lies between 60000, which keeps oversampling, and 60001, which drops it. The last
    // case shows that a processor that has already processed a block keeps it on even at 96000.
    const Case cases[] = {
        { 96000.0, false, false },
        { 60001.0, false, false },
        { 60000.0, false, true },
        { 44100.0, false, true },
        { 96000.0, true,  true },
    };

    for (const auto& c : cases)
    {
        // A fresh processor per case, because the outcome depends on whether anything has run
        // before.
        OrvaneAudioProcessor fresh;

        if (c.runFirst)
        {
            fresh.setPlayConfigDetails (2, 2, 48000.0, 64);
            fresh.prepareToPlay (48000.0, 64);
            juce::AudioBuffer<float> buffer (2, 64);
            buffer.clear();
            juce::MidiBuffer midi;
            fresh.processBlock (buffer, midi);
        }

        fresh.setPlayConfigDetails (2, 2, c.rate, 512);
        fresh.prepareToPlay (c.rate, 512);

        EXPECT_EQ (fresh.liveState.oversampling.load(), c.oversamplingAfter) << c.rate;
        EXPECT_EQ (fresh.parameters.getRawParameterValue ("oversampling")->load(), c.oversamplingAfter ? 1.0f : 0.0f);
        // With oversampling off the reported latency falls to 0; otherwise it equals the
        // oversampling latency.
        EXPECT_EQ (fresh.getLatencySamples(), c.oversamplingAfter ? fresh.getOversamplingLatency() : 0);
    }
}

TEST_F (Preparation, LatencyIsReportedOnlyWhenItReallyChanges)
{
    const auto latency = processor.getOversamplingLatency();
    // Off then on reports 0 and then the full latency, even though nothing has been prepared yet.
    set ("oversampling", 0.0f);
    set ("oversampling", 1.0f);
    EXPECT_EQ (reports.reported, (std::vector<int> { 0, latency })) << "Quality's latency is known before preparation";

    reports.reported.clear();
    prepare (44100.0, 512);
    // Preparing twice with the same settings must send no notice.
    prepare (44100.0, 512);
    EXPECT_TRUE (reports.reported.empty()) << "preparing changes nothing the host knows";

    set ("oversampling", 0.0f);
    processSilence (1);
    // Setting off while already off is a duplicate and adds no report, so only one 0 and one
    // latency end up in the vector.
    set ("oversampling", 0.0f);
    set ("oversampling", 1.0f);
    processSilence (1);

    EXPECT_EQ (reports.reported, (std::vector<int> { 0, latency }));
}

TEST_F (Preparation, LatencyDoesNotDependOnRateOrBlockSize)
{
    struct Case { double rate; int blockSize; };
    const Case cases[] = { { 44100.0, 512 }, { 48000.0, 32 }, { 96000.0, 2048 } };

    int expected = -1;

    for (const auto& c : cases)
    {
        OrvaneAudioProcessor fresh;
        fresh.setPlayConfigDetails (2, 2, c.rate, c.blockSize);
        // Quality is switched on before preparing and again between two blocks; the latency read
        // afterwards must match the first case's.
        fresh.parameters.getParameter ("oversampling")->setValueNotifyingHost (1.0f);
        fresh.prepareToPlay (c.rate, c.blockSize);
        juce::AudioBuffer<float> buffer (2, c.blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        fresh.processBlock (buffer, midi);
        fresh.parameters.getParameter ("oversampling")->setValueNotifyingHost (1.0f);
        fresh.processBlock (buffer, midi);

        // The first case fixes the expectation; later cases at other rates and block sizes must
        // match it.
        if (expected < 0)
            expected = fresh.getOversamplingLatency();

        EXPECT_EQ (fresh.getOversamplingLatency(), expected) << c.rate;
    }
}

TEST_F (Preparation, RampLengthFollowsTheProcessingRate)
{
    struct Case
    {
        double rate;
        bool oversampling;
        int expectedLength;
    };

    // The lengths are about one millisecond at the processing rate. For example, 44100 with
    // oversampling runs at 88200 and gives 88 samples, while 48000 without it gives 48.
    const Case cases[] = {
        { 44100.0, true, 88 }, { 44100.0, false, 44 }, { 48000.0, false, 48 }, { 48000.0, true, 96 },
    };

    for (const auto& c : cases)
    {
        // The cases share one processor; each sets Quality and then prepares again, so the new
        // processing rate takes effect.
        set ("oversampling", c.oversampling ? 1.0f : 0.0f);
        prepare (c.rate, 512);
        processSilence (1);

        for (const auto* id : { "b1m1val", "b2gain", "wet" })
            set (id, plain (id) > 0.5f ? 0.25f : 0.75f);

        // Pending parameter changes reach the ramps only here, so the ramps are measured after
        // this call.
        engine.applyPendingChanges();

        auto& band = processor.liveState.bands[1];
        EXPECT_EQ (rampLength (band.moduleValueRamps[1]), c.expectedLength) << c.rate << ' ' << c.oversampling;
        EXPECT_EQ (rampLength (processor.liveState.bands[2].gainRamp), c.expectedLength);
        EXPECT_EQ (rampLength (processor.liveState.wetRamp), c.expectedLength);
        EXPECT_EQ (rampLength (band.activeRamp), 0) << "mute and solo act at the next sample";
    }
}

TEST_F (Preparation, ANewChannelCountPreparesAgainAndFadesEveryBandIn)
{
    prepare (48000.0, 256);
    processSilence (1, 256);
    // After 256 samples at 48000 the band's fade-in has finished.
    ASSERT_GE (engine.bandFade (0), 1.0f);

    juce::AudioBuffer<float> mono (1, 8);   // shorter than the fade
    mono.clear();
    // Processing one channel where two were prepared makes the processor prepare again for the new
    // count.
    process (mono);

    EXPECT_EQ (engine.numChannels(), 1);
    EXPECT_TRUE (engine.dspPrepared());
    EXPECT_LT (engine.bandFade (0), 1.0f) << "the fade restarted with the preparation";
}

TEST_F (Preparation, SwitchingOversamplingKeepsHoldStateButClearsNothingElseItShouldKeep)
{
    prepare (44100.0, 512);
    // Type 10 at a high value in band 0, slot 0, driven by the sine below, leaves a nonzero hold
    // counter to compare after the switch.
    set ("b0m0id", 10.0f);
    set ("b0m0val", 0.95f);

    juce::AudioBuffer<float> buffer (2, 100);

    for (int i = 0; i < 100; ++i)
        for (int ch = 0; ch < 2; ++ch)
            buffer.setSample (ch, i, std::sin ((float) i * 0.05f));

    process (buffer);
    const auto counter = engine.moduleSlots().getHoldCounter (0, 0);
    ASSERT_NE (counter, 0.0f);

    set ("oversampling", 0.0f);
    // The oversampling switch takes effect here, bringing the processing rate back down to the
    // host rate.
    engine.applyPendingChanges();

    EXPECT_FALSE (engine.dspOversampled());
    EXPECT_EQ (engine.processingRate(), 44100);
    EXPECT_EQ (engine.moduleSlots().getHoldCounter (0, 0), counter);
    EXPECT_GE (engine.bandFade (0), 1.0f) << "fades continue across the switch";
}

} // namespace
} // namespace orvane::test
