#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane
{

/** Tells the host, from the message thread, what the processor could not tell
    it at the moment it happened.

    - Latency: the framework keeps it in a plain int that the host reads on the
      message thread, so a change found on any other thread waits here.
    - Parameters that the processor sets from inside another parameter's change
      (an A/B switch or program change loads 40 values; un-muting may reset a
      gain): when that change came from the host itself, the VST3 layer does not
      pass the nested changes on, and the host's view of them would go stale.
      They are announced once more from the message thread. Listeners inside the
      plug-in ignore a repeated value, so this only reaches the host.
*/
class HostNotifier : private juce::Timer
{
public:
    explicit HostNotifier (juce::AudioProcessor& processorToNotify);
    ~HostNotifier() override;

    /** Sets the reported latency now when the caller may write it, else at the next delivery. */
    void reportLatency (int samples, bool callerMayWriteNow);

    /** Announces a parameter's value to the host again at the next delivery. Any thread. */
    void reannounceLater (int parameterIndex) noexcept;

    /** Passes on everything that is waiting. Message thread; the timer calls it too. */
    void deliver();

private:
    void timerCallback() override { deliver(); }

    juce::AudioProcessor& processor;
    std::atomic<int> deferredLatency { -1 };
    std::atomic<juce::uint64> parametersToReannounce { 0 };
};

} // namespace orvane
