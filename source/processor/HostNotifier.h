#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg
{
class FUnknown;
namespace Vst { class IComponentHandler; }
}

namespace orvane
{

/** Everything the processor tells the host outside the framework's own
    parameter path: values it sets on its own behalf and latency changes.

    A VST3 host expects these on its UI thread, in order with its own edits.
    The framework's wrapper passes a parameter change on at once only when it
    happens on the framework's message thread, drops changes made inside a
    change the host itself made, and queues the rest until after the next audio
    block, where they would overwrite any edit the host made in between. On
    Linux without an open editor the framework's message thread is a private
    one, not the host's.

    So, once the host has handed over its component handler, a value set on the
    host's UI thread is first given to the host as an edit (the host writes it
    back to the processor and keeps it as its newest value), then set directly
    only if the host has not done so. A value set on any other thread is set
    directly and announced on the host's thread later: when JUCE's message
    thread is the host's, from its timer, otherwise at the host's next call into
    the plug-in on that thread. Without a handler (other formats, tests) the
    values are announced again from the message thread, as the framework would.
*/
class HostNotifier : private juce::Timer
{
public:
    explicit HostNotifier (juce::AudioProcessor& processorToNotify);
    ~HostNotifier() override;

    /** Keeps the host's component handler, handed over on the host's UI thread. */
    void setComponentHandler (Steinberg::FUnknown* handler);

    /** Sets a parameter on the processor's behalf; see the class description.
        Not for the audio thread unless the host runs it there too. */
    void setParameter (int parameterIndex, float normalisedValue);

    /** Sets the reported latency now when the caller may write it, else at the next delivery. */
    void reportLatency (int samples, bool callerMayWriteNow);

    /** True on the host's UI thread, once it is known. */
    bool isHostThread() const noexcept;

    /** Announces a parameter's value to the host again at the next delivery. Any thread. */
    void reannounceLater (int parameterIndex) noexcept;

    /** Passes on everything that is waiting, if this thread may talk to the host. */
    void deliver();

    /** Called when the host calls into the plug-in: on the host's UI thread this
        is where waiting values reach a host whose thread JUCE does not run on. */
    void deliverOnHostCall()    { if (isHostThread()) deliver(); }

private:
    void timerCallback() override;
    bool isMessageThread() const noexcept;
    bool mayDeliverOnThisThread() const noexcept;
    Steinberg::Vst::IComponentHandler* handlerForThisThread() const noexcept;
    void announce (int parameterIndex);

    juce::AudioProcessor& processor;
    std::atomic<Steinberg::Vst::IComponentHandler*> componentHandler { nullptr };
    std::atomic<juce::Thread::ThreadID> hostThread { nullptr };

    // JUCE's own test for its message thread takes a lock, which the engine's
    // thread must not; this copy is refreshed by the timer, which runs there.
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };
    std::atomic<int> deferredLatency { -1 };
    std::atomic<juce::uint64> parametersToReannounce { 0 };
};

} // namespace orvane
