#pragma once

#include "HostRunLoopTimer.h"
#include "MessageThreadTicker.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Steinberg
{
class FUnknown;
namespace Vst { class IComponentHandler; class IEditController; }
}

#include <pluginterfaces/vst/vsttypes.h>

#include <array>

namespace orvane
{

/** Everything the processor tells a VST3 host beyond a person's edits: values
    it sets itself and latency changes.

    A VST3 host treats an edit (performEdit) as a person's change, records it and
    sends it back to the processor; values that follow from another change are
    not edits. So the framework's edit controller, which turns every parameter
    change it hears into an edit (on the framework's message thread) or into an
    output parameter change (elsewhere), hears the processor through this
    notifier, which keeps back the values set through setParameter:
    - set on the host's UI thread (a program change, a state restore, an A/B
      switch or un-mute made by the host or by a click in the editor), they are
      written into the controller and the host is asked to re-read every value
      (restartComponent with kParamValuesChanged) once the host's call is over;
      inside a call that no restart may come from (see HostCall::Kind) the
      restart waits for the next delivery, and after a program change or the
      host's activation they go out as output parameter changes of the next
      processed block meanwhile;
    - set anywhere else (a switch automated during processing), they go to the
      controller from processBlock, after the host's changes for the block were
      applied, so that the framework hands them back as output parameter
      changes of the same process call; the host is asked to re-read them too
      at the next delivery on its thread.

    A changed latency reaches the host by restartComponent (kLatencyChanged) on
    its UI thread: when the host's call that changed it ends, else from a timer
    on the host's run loop (Linux hosts that offer one), from JUCE's timer where
    JUCE's message thread is the host's, or at the end of the host's next call
    on its thread. Of the host's calls, only these send waiting restarts before
    they return (HostCall::Kind::ordinary): a parameter set on the host's thread
    (the host's own controls, a click in the editor), saving the state
    (getStateInformation) and opening the editor (createEditor). Restoring a
    state sends only the re-read; a program change, the host's activation and
    a process call on the host's thread send none (see HostCall::Kind).

    Once the host's UI thread is known (from its component handler or from the
    controller it connects), it stays known: nothing is written into the
    controller on any other thread, as the host may be tearing the controller
    down on its own.

    Without a VST3 controller (other formats, tests) setParameter is a plain
    setValueNotifyingHost and the listeners hear everything as usual.
*/
class HostNotifier : public juce::AudioProcessorListener
{
public:
    explicit HostNotifier (juce::AudioProcessor& processorToNotify);
    ~HostNotifier() override;

    /** Keeps the host's component handler, handed over on the host's UI thread;
        its thread becomes the one deliveries are made on, and stays so once the
        host clears the handler. */
    void setComponentHandler (Steinberg::FUnknown* handler);

    /** Looks for a run loop on the host application object, to reach the host's
        UI thread with no editor open; nullptr lets go of the one in use. */
    void setHostApplication (Steinberg::FUnknown* host);

    /** Takes over a listener that is a VST3 edit controller: from now on it hears
        the processor only through this notifier. The host connects it on its UI
        thread, which becomes the one deliveries are made on. Returns false for
        any other listener. */
    bool adoptListener (juce::AudioProcessorListener* listener);

    /** Lets go of an adopted listener; returns false if it was not adopted. */
    bool releaseListener (juce::AudioProcessorListener* listener);

    /** Sets a parameter that follows from another change; never an edit, see the
        class description. Any thread. */
    void setParameter (int parameterIndex, float normalisedValue);

    /** Sets the reported latency now if the caller may write it (the host's
        thread, or the host preparing the processor), else at the next delivery. */
    void reportLatency (int samples, bool hostIsPreparing);

    /** True on the host's UI thread, once it is known. */
    bool isHostThread() const noexcept;

    /** Passes the values set during this block on to the controller. Audio
        thread, at the end of processBlock, and again at the end of every VST3
        process call (Vst3ProcessCall), which may process no block; the second
        time finds nothing left and returns at once. It allocates nothing and
        takes no lock of its own; the framework's controller, which hears each
        value, asks JUCE's MessageManager whether this is its message thread,
        under a mutex that JUCE holds only for that question and while it moves
        its message thread (an editor attaching to a Linux host's run loop). */
    void announceProcessedChanges() noexcept;

    /** Passes on everything that waits for the host's thread, if this is it and
        no call from the host is in progress on it. */
    void deliver();

    /** Marks a call from the host into the processor; when the outermost one on
        the host's thread ends, whatever it changed is passed on as the strictest
        kind of call in progress allows. */
    class HostCall
    {
    public:
        enum class Kind
        {
            /** Everything is delivered, restarts included, before the call returns. */
            ordinary,

            /** A state restore (the host's setState). The values are re-read before
                it returns, as the framework's own controller asks for there too;
                a latency restart waits for the next delivery, as a host may answer
                it by deactivating and reactivating the processor. */
            stateRestore,

            /** A call no restart may come from. A program change: Ardour 7 holds
                its process lock while it loads a program, and its restartComponent
                takes the same lock. The host activating the processor (setActive,
                which prepares it): a host may answer a restart by activating it
                again. The values go into the controller, and out as output
                parameter changes with the next processed block; the restarts wait
                for the next delivery outside such a call. */
            noRestart,

            /** A process call on the host's thread (hosts that render offline
                there, validators), which no restart may come from either: a host
                may answer one by deactivating the processor. Nothing is passed on
                when it ends; the values are re-read and the restarts sent at the
                next delivery. Handing the values to the next block, as noRestart
                does, would have every later block on this thread pass them on
                again. */
            processing
        };

        HostCall (HostNotifier& n, Kind k);
        ~HostCall();

    private:
        HostNotifier& notifier;
        const bool onHostThread;
        JUCE_DECLARE_NON_COPYABLE (HostCall)
    };

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;

private:
    /** The threads that are setting values the controller must not hear, each
        marked while its outermost setParameter runs. One slot per thread, so
        that scopes on different threads may overlap in any order. */
    class QuietThreads
    {
    public:
        /** Marks the calling thread until it leaves; nested scopes on one thread are free. */
        class Scope
        {
        public:
            explicit Scope (QuietThreads&) noexcept;
            ~Scope();

        private:
            std::atomic<juce::Thread::ThreadID>* slot = nullptr;
            JUCE_DECLARE_NON_COPYABLE (Scope)
        };

        bool includesThisThread() const noexcept;

    private:
        // More threads than these never set values at once: the host's UI
        // thread, its audio and render threads, JUCE's message thread.
        std::array<std::atomic<juce::Thread::ThreadID>, 8> slots {};
    };

    void tick();
    void deliver (Steinberg::int32 restartsAllowed);
    bool isMessageThread() const noexcept;
    bool mayDeliverOnThisThread() const noexcept;
    juce::uint64 writeRereadValuesIntoController();   // returns the values written
    void writeValuesIntoController (juce::uint64 mask);
    Steinberg::Vst::ParamID programParameterId();
    Steinberg::Vst::IComponentHandler* handlerForThisThread() const noexcept;

    juce::AudioProcessor& processor;
    std::atomic<Steinberg::Vst::IComponentHandler*> componentHandler { nullptr };
    std::atomic<juce::Thread::ThreadID> hostThread { nullptr };

    std::atomic<juce::AudioProcessorListener*> controllerListener { nullptr };
    Steinberg::Vst::IEditController* controller = nullptr;   // the same object; host thread only
    Steinberg::Vst::ParamID programParameter = Steinberg::Vst::kNoParamId;   // its program-change parameter, once found

    QuietThreads quietThreads;
    std::atomic<juce::uint64> valuesToReread { 0 };      // bits of parameter indexes
    std::atomic<juce::uint64> valuesToAnnounce { 0 };
    std::atomic<Steinberg::int32> restartFlags { 0 };
    std::atomic<int> deferredLatency { -1 };
    int hostCallDepth = 0;                                   // host thread only
    HostCall::Kind strictestCall = HostCall::Kind::ordinary; // of the calls in progress; host thread only
    std::atomic<bool> delivering { false };                  // while deliver writes the latency

    // JUCE's own test for its message thread takes a lock, which the engine's
    // thread must not; this copy is refreshed by the timer, which runs there.
    std::atomic<juce::Thread::ThreadID> messageThread { nullptr };

    HostRunLoopTimer runLoopTimer { [this] { deliver(); } };
    MessageThreadTicker messageThreadTicker { [this] { tick(); } };
};

} // namespace orvane
