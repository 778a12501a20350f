/*
 * Serves the plug-in's Linux::IRunLoop registrations on the host's UI thread. The register calls
 * append watches and timers under the mutex. pump repeatedly calls dispatchOnce, which polls a
 * snapshot of the watched descriptors, calls the handlers whose descriptors are ready, then
 * runDueTimers. Before each callback isStillRegistered confirms the registration survives, so a
 * handler removed earlier in the same pass is not called.
 */
#include "HostRunLoop.h"

#include <algorithm>
#include <poll.h>

namespace orvane::strict
{

using namespace Steinberg;

namespace
{
    /** Drops the oldest registration of handler, and only that one, as Steinberg's
        example host does: a plug-in that registered a handler once per file
        descriptor must take it back as often. False if there was none. */
    template <typename Registrations, typename Handler>
    tresult removeOldestRegistrationOf (Handler* handler, Registrations& registrations)
    {
        // find_if returns the first match, and registrations are appended, so the first is the
        // oldest. A handler registered for fds 3 and 5 loses only its fd 3 watch to one
        // unregister.
        const auto found = std::find_if (registrations.begin(), registrations.end(),
                                         [handler] (const auto& r) { return r.handler == handler; });

        if (found == registrations.end())
            return kResultFalse;

        registrations.erase (found);
        return kResultTrue;
    }
}

void HostRunLoop::pump (std::chrono::milliseconds duration, const std::function<bool()>& done)
{
    const auto until = Clock::now() + duration;

    // done is checked before each pass; an empty done makes the loop run the whole duration.
    while (Clock::now() < until && ! (done && done()))
        dispatchOnce (until);
}

void HostRunLoop::dispatchOnce (Clock::time_point until)
{
    std::vector<Watch> watching;
    // Capped at 10 ms, so a registration made during a long poll is picked up within one short
    // pass.
    auto wakeUp = std::min (until, Clock::now() + std::chrono::milliseconds (10));

    {
        const std::lock_guard<std::mutex> lock (mutex);
        // A copy, taken under the lock, so callbacks may register and unregister without
        // disturbing this pass. Its IPtrs also keep each handler alive until the pass ends.
        watching = watches;

        for (auto& timer : timers)
            wakeUp = std::min (wakeUp, timer.due);
    }

    std::vector<pollfd> fds;

    for (auto& watch : watching)
        fds.push_back ({ watch.fd, POLLIN, 0 });

    // An overdue timer makes this negative: a timer due 3 ms ago gives -3, clamped to 0, so poll
    // returns at once. With no descriptors poll only waits.
    const auto timeout = std::chrono::duration_cast<std::chrono::milliseconds> (wakeUp - Clock::now()).count();
    ::poll (fds.data(), fds.size(), (int) std::max<long long> (0, timeout));

    for (size_t i = 0; i < fds.size(); ++i)
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isStillRegistered (watching[i]))
            watching[i].handler->onFDIsSet (watching[i].fd);

    runDueTimers();
}

void HostRunLoop::runDueTimers()
{
    std::vector<IPtr<Linux::ITimerHandler>> due;
    const auto now = Clock::now();

    {
        const std::lock_guard<std::mutex> lock (mutex);

        for (auto& timer : timers)
        {
            if (timer.due <= now)
            {
                due.push_back (timer.handler);
                // The next due time counts from now, not from the old due time. A 20 ms timer
                // served 35 ms late next fires 20 ms after now, not in a burst, and each timer
                // fires at most once per pass.
                timer.due = now + timer.interval;
            }
        }
    }

    // Handlers are called outside the lock, so an onTimer may register or unregister timers.
    for (auto& handler : due)
        if (isStillRegistered (handler))
            handler->onTimer();
}

// An earlier callback of the same pass may have taken a registration back, and
// a glib loop never dispatches a source once it is removed.
bool HostRunLoop::isStillRegistered (const Watch& watch) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Matched by handler and descriptor, so a handler watching two descriptors stays live for the
    // one still registered.
    return std::any_of (watches.begin(), watches.end(),
                        [&watch] (const Watch& w) { return w.handler.get() == watch.handler.get() && w.fd == watch.fd; });
}

bool HostRunLoop::isStillRegistered (const IPtr<Linux::ITimerHandler>& handler) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return std::any_of (timers.begin(), timers.end(), [&handler] (const Timer& t) { return t.handler.get() == handler.get(); });
}

int HostRunLoop::numberOfRegistrations() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return (int) (watches.size() + timers.size());
}

tresult PLUGIN_API HostRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    threads.record ("IRunLoop::registerEventHandler");

    // The call is recorded for the thread check before the argument is checked. The same handler
    // may register any number of times.
    if (handler == nullptr)
        return kInvalidArgument;

    const std::lock_guard<std::mutex> lock (mutex);
    watches.push_back ({ IPtr<Linux::IEventHandler> (handler), fd });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    threads.record ("IRunLoop::unregisterEventHandler");

    const std::lock_guard<std::mutex> lock (mutex);
    return removeOldestRegistrationOf (handler, watches);
}

tresult PLUGIN_API HostRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    threads.record ("IRunLoop::registerTimer");

    // A zero interval is refused. Otherwise the first firing comes one interval after registering.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const std::lock_guard<std::mutex> lock (mutex);
    const std::chrono::milliseconds interval ((long long) milliseconds);
    timers.push_back ({ IPtr<Linux::ITimerHandler> (handler), interval, Clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API HostRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    threads.record ("IRunLoop::unregisterTimer");

    const std::lock_guard<std::mutex> lock (mutex);
    return removeOldestRegistrationOf (handler, timers);
}

} // namespace orvane::strict
