#pragma once

#include <juce_core/juce_core.h>
#include <pluginterfaces/gui/iplugview.h>

#include <functional>

namespace orvane
{

/** A timer that ticks on a Linux VST3 host's own UI thread, through the run
    loop (Steinberg::Linux::IRunLoop) that the host may offer.

    JUCE's own timers run on JUCE's message thread, which on Linux is a private
    thread until an editor brings the host's run loop; this one reaches the
    host's thread without an editor, wherever the host lets it.
*/
class HostRunLoopTimer
   #if JUCE_LINUX || JUCE_BSD
    : public Steinberg::Linux::ITimerHandler
   #endif
{
public:
    explicit HostRunLoopTimer (std::function<void()> tickCallback);
    virtual ~HostRunLoopTimer();

    /** Starts ticking every intervalMs in the run loop that hostObject offers, if
        it offers one and no run loop is in use yet; returns whether it ticks.
        The run loop must outlive the registration (see stop). */
    bool startIn (Steinberg::FUnknown* hostObject, int intervalMs);

    /** Unregisters from the run loop, if any. */
    void stop();

    bool isRunning() const noexcept    { return runLoop != nullptr; }

   #if JUCE_LINUX || JUCE_BSD
    void PLUGIN_API onTimer() override  { onTick(); }

    // The notifier that owns this timer outlives its registration, so the
    // host's references do not decide its lifetime.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override    { return 1; }
    Steinberg::uint32 PLUGIN_API release() override   { return 1; }
   #endif

private:
    std::function<void()> onTick;

   #if JUCE_LINUX || JUCE_BSD
    Steinberg::Linux::IRunLoop* runLoop = nullptr;
   #else
    void* runLoop = nullptr;
   #endif

    JUCE_DECLARE_NON_COPYABLE (HostRunLoopTimer)
};

} // namespace orvane
