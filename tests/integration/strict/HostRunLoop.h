#pragma once

#include "HostObject.h"
#include "ThreadCheck.h"

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace orvane::strict
{

/** The host's run loop on its UI thread, offered to the plug-in as
    Linux::IRunLoop: it watches the file descriptors and runs the timers that the
    plug-in registers, but only while the UI thread pumps it. It keeps every
    registration until the plug-in takes it back, one unregister call for each
    register call; a host destroys its run loop when it closes, so whatever is
    left then is a crash waiting to happen, which numberOfRegistrations lets a
    test see.
*/
class HostRunLoop : public HostObject<Steinberg::Linux::IRunLoop>
{
public:
    explicit HostRunLoop (ThreadCheck& threadCheck) : threads (threadCheck) {}

    /** Runs the loop on the UI thread for about this long, or until done returns true. */
    void pump (std::chrono::milliseconds duration, const std::function<bool()>& done = {});

    /** Event handlers and timers still registered. */
    int numberOfRegistrations() const;

    //==============================================================================
    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler*, Steinberg::Linux::FileDescriptor) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler*) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler*, Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler*) override;

private:
    using Clock = std::chrono::steady_clock;

    struct Watch
    {
        Steinberg::IPtr<Steinberg::Linux::IEventHandler> handler;
        int fd;
    };

    struct Timer
    {
        Steinberg::IPtr<Steinberg::Linux::ITimerHandler> handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void dispatchOnce (Clock::time_point until);
    void runDueTimers();
    bool isStillRegistered (const Watch& watch) const;
    bool isStillRegistered (const Steinberg::IPtr<Steinberg::Linux::ITimerHandler>& handler) const;

    ThreadCheck& threads;
    mutable std::mutex mutex;   // registrations may arrive from the wrong thread; the check reports it
    std::vector<Watch> watches;
    std::vector<Timer> timers;
};

} // namespace orvane::strict
