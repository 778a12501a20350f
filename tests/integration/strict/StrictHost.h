#pragma once

#include "HostApplication.h"
#include "HostRunLoop.h"
#include "ThreadCheck.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orvane::strict
{

/** The host application: its UI thread (the thread that creates it), its run
    loop and the context it gives the plug-in. It outlives every instance it
    creates, as a host's run loop outlives its plug-ins.
*/
class StrictHost
{
public:
    StrictHost() = default;

    ThreadCheck& getThreadCheck()                 { return threads; }
    HostRunLoop& getRunLoop()                     { return *runLoop; }
    HostApplication& getContext()                 { return *context; }

    /** What a real host would hold against the plug-in once its instances are
        gone: calls off the UI thread, calls it would not survive, and handlers
        or timers left in its run loop. Empty when there is nothing. */
    std::vector<std::string> faultsOfThePlugIn() const
    {
        std::vector<std::string> faults;

        for (auto& call : threads.callsOffTheUiThread())
            faults.push_back ("the plug-in called " + call + " off the host's UI thread");

        for (auto& call : threads.callsRefused())
            faults.push_back ("the plug-in called " + call);

        if (const auto left = runLoop->numberOfRegistrations(); left != 0)
            faults.push_back ("the plug-in left " + std::to_string (left) + " event handlers or timers in the host's run loop");

        return faults;
    }

    /** Runs the UI thread's loop for this long, or until done returns true. */
    void pump (std::chrono::milliseconds duration, const std::function<bool()>& done = {}) { runLoop->pump (duration, done); }

private:
    ThreadCheck threads;
    Steinberg::IPtr<HostRunLoop> runLoop { Steinberg::owned (new HostRunLoop (threads)) };
    Steinberg::IPtr<HostApplication> context { Steinberg::owned (new HostApplication (*runLoop)) };
};

} // namespace orvane::strict
