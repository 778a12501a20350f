// Built with -fsanitize=thread: a host destroys a processor on its own thread
// while the processor's notifier is delivering from its JUCE timer on JUCE's
// message thread, as on Linux with no editor open. The teardown must wait for
// that delivery.

#include "EditControllerStub.h"
#include "processor/HostNotifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace orvane
{
namespace
{

/** A processor with one parameter and nothing else that runs on the message
    thread, so that only the notifier's timer is in play. */
struct OneParameterProcessor : juce::AudioProcessor
{
    OneParameterProcessor()  { addParameter (new juce::AudioParameterFloat ({ "ab", 1 }, "A/B", 0.0f, 1.0f, 0.0f)); }

    const juce::String getName() const override                      { return "One parameter"; }
    void prepareToPlay (double, int) override                        {}
    void releaseResources() override                                 {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override                     { return 0.0; }
    bool acceptsMidi() const override                                { return false; }
    bool producesMidi() const override                               { return false; }
    juce::AudioProcessorEditor* createEditor() override              { return nullptr; }
    bool hasEditor() const override                                  { return false; }
    int getNumPrograms() override                                    { return 1; }
    int getCurrentProgram() override                                 { return 0; }
    void setCurrentProgram (int) override                            {}
    const juce::String getProgramName (int) override                 { return {}; }
    void changeProgramName (int, const juce::String&) override       {}
    void getStateInformation (juce::MemoryBlock&) override           {}
    void setStateInformation (const void*, int) override             {}

    HostNotifier notifier { *this };
};

/** The framework's edit controller as the processor hears it, holding up the
    first value a delivery writes into it. */
struct ControllerHoldingADelivery : juce::AudioProcessorListener, test::EditControllerStub
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    tresult PLUGIN_API setParamNormalized (ParamID, ParamValue) override
    {
        if (std::exchange (holding, false))
            whileHeld();

        return Steinberg::kResultOk;
    }

    bool holding = true;   // message thread only
    std::function<void()> whileHeld;
};

TEST (HostNotifierTeardown, WaitsForADeliveryRunningOnTheMessageThread)
{
    auto processor = std::make_unique<OneParameterProcessor>();
    ControllerHoldingADelivery controller;
    processor->notifier.adoptListener (&controller);

    // With no component handler, a value set while processing is delivered from
    // the timer on JUCE's message thread (this one).
    std::thread audio ([&]
    {
        processor->notifier.setParameter (0, 1.0f);
        processor->notifier.announceProcessedChanges();
    });
    audio.join();

    std::atomic<bool> destroyed { false };
    bool destroyedDuringDelivery = false, delivered = false;
    std::thread host;

    controller.whileHeld = [&]
    {
        host = std::thread ([&]
        {
            processor.reset();
            destroyed = true;
        });

        // Long enough for an unguarded teardown to finish under the delivery.
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        destroyedDuringDelivery = destroyed.load();
        delivered = true;
        juce::MessageManager::getInstance()->stopDispatchLoop();
    };

    juce::Timer::callAfterDelay (10000, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();

    ASSERT_TRUE (delivered) << "no delivery ran on the message thread";
    host.join();
    EXPECT_FALSE (destroyedDuringDelivery);
    EXPECT_TRUE (destroyed.load());
}

} // namespace
} // namespace orvane
