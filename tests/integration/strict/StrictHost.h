#pragma once

#include "HostApplication.h"
#include "HostRunLoop.h"
#include "ThreadCheck.h"

#include <chrono>
#include <functional>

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

    /** Runs the UI thread's loop for this long, or until done returns true. */
    void pump (std::chrono::milliseconds duration, const std::function<bool()>& done = {}) { runLoop->pump (duration, done); }

private:
    ThreadCheck threads;
    Steinberg::IPtr<HostRunLoop> runLoop { Steinberg::owned (new HostRunLoop (threads)) };
    Steinberg::IPtr<HostApplication> context { Steinberg::owned (new HostApplication (*runLoop)) };
};

} // namespace orvane::strict
