#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

/** What a host's wrapper hears from the processor. */
struct HostView : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { announced[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            latency = p->getLatencySamples();
    }

    std::map<int, float> announced;
    int latency = -1;
};

class HostNotification : public ProcessorFixture
{
protected:
    void SetUp() override    { processor.addListener (&host); }
    void TearDown() override { processor.removeListener (&host); }

    HostView host;
};

TEST_F (HostNotification, ValuesLoadedByAnABSwitchAreAnnouncedAgainFromTheMessageThread)
{
    store (processor.presets[1].moduleValues[2][1], 0.75f);
    set ("ab", 1.0f);
    host.announced.clear();

    engine.deliverToHost();

    // All forty loaded values, and nothing else.
    EXPECT_EQ (host.announced.size(), 40u);
    EXPECT_FLOAT_EQ (host.announced.at (ParameterIds::moduleValueIndex (2, 1)), 0.75f);
    EXPECT_EQ (host.announced.count (ParameterIds::abIndex), 0u);
    EXPECT_EQ (host.announced.count (ParameterIds::muteIndex (0)), 0u);

    host.announced.clear();
    engine.deliverToHost();
    EXPECT_TRUE (host.announced.empty()) << "each change is announced once";
}

TEST_F (HostNotification, AGainResetByUnmutingIsAnnouncedAgain)
{
    set ("b1gain", 0.0f);
    set ("b1mute", 1.0f);
    set ("b1mute", 0.0f);
    host.announced.clear();

    engine.deliverToHost();

    EXPECT_EQ (host.announced.size(), 1u);
    EXPECT_FLOAT_EQ (host.announced.at (ParameterIds::gainIndex (1)), 0.5f);
}

TEST_F (HostNotification, RepeatedAnnouncementsDoNotReachTheProcessorsOwnReactions)
{
    set ("ab", 1.0f);
    engine.applyPendingChanges();
    engine.deliverToHost();

    for (int index = 0; index < ParameterIds::numParameters; ++index)
        EXPECT_FALSE (engine.isPending (index)) << ParameterIds::all()[index];
}

TEST_F (HostNotification, LatencyFoundOffTheMessageThreadWaitsForIt)
{
    prepare (48000.0, 256);
    const auto latency = processor.getOversamplingLatency();
    ASSERT_EQ (processor.getLatencySamples(), latency);

    // Switching oversampling from another thread, as host automation on the
    // audio thread would, leaves the framework's latency alone until delivery.
    std::thread automation ([this] { set ("oversampling", 0.0f); });
    automation.join();
    EXPECT_EQ (processor.getLatencySamples(), latency);

    engine.deliverToHost();
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (host.latency, 0);
}

} // namespace
} // namespace orvane::test
