/*
 * Registers this timer with a run loop that a Linux host offers and holds one reference to that
 * loop until stop; elsewhere, starting fails and stopping does nothing. queryInterface hands out
 * this object for the timer-handler and base interfaces only.
 */
#include "HostRunLoopTimer.h"

namespace orvane
{

HostRunLoopTimer::HostRunLoopTimer (std::function<void()> tickCallback) : onTick (std::move (tickCallback)) {}

HostRunLoopTimer::~HostRunLoopTimer()
{
    stop();
}

#if JUCE_LINUX || JUCE_BSD

bool HostRunLoopTimer::startIn (Steinberg::FUnknown* hostObject, int intervalMs)
{
    // A loop already in use keeps its registration; a null host object starts nothing.
    if (runLoop != nullptr || hostObject == nullptr)
        return isRunning();

    Steinberg::Linux::IRunLoop* offered = nullptr;

    if (hostObject->queryInterface (Steinberg::Linux::IRunLoop_iid, (void**) &offered) != Steinberg::kResultOk || offered == nullptr)
        return false;

    if (offered->registerTimer (this, (Steinberg::Linux::TimerInterval) intervalMs) != Steinberg::kResultOk)
    {
        // Gives back the reference that queryInterface added.
        offered->release();
        return false;
    }

    runLoop = offered;
    return true;
}

void HostRunLoopTimer::stop()
{
    // Clearing runLoop first makes a second stop, such as the destructor's, do nothing.
    if (auto* loop = std::exchange (runLoop, nullptr))
    {
        loop->unregisterTimer (this);
        loop->release();
    }
}

Steinberg::tresult PLUGIN_API HostRunLoopTimer::queryInterface (const Steinberg::TUID interfaceId, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::Linux::ITimerHandler_iid)
        || Steinberg::FUnknownPrivate::iidEqual (interfaceId, Steinberg::FUnknown_iid))
    {
        *obj = static_cast<Steinberg::Linux::ITimerHandler*> (this);
        return Steinberg::kResultOk;
    }

    *obj = nullptr;
    return Steinberg::kNoInterface;
}

#else

bool HostRunLoopTimer::startIn (Steinberg::FUnknown*, int)  { return false; }
void HostRunLoopTimer::stop() {}

#endif

} // namespace orvane
