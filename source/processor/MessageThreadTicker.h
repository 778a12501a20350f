#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace orvane
{

/** A timer that ticks on JUCE's message thread and may be stopped and destroyed
    on any thread.

    JUCE's stopTimer does not wait for a timer callback already running on the
    message thread, so a juce::Timer destroyed on another thread (a Linux host's
    UI thread, while JUCE runs a message thread of its own) may still be called
    after it has gone. Here the juce::Timer is a separate object: stop waits for
    a tick in progress and lets no later tick reach the callback, and the timer
    itself is deleted on the message thread, after any tick that was about to
    start.
*/
class MessageThreadTicker
{
public:
    explicit MessageThreadTicker (std::function<void()> tickCallback);
    ~MessageThreadTicker();

    /** Starts ticking every intervalMs; call it once. */
    void start (int intervalMs);

    /** Waits for a tick in progress, if any, and stops ticking for good. Any thread. */
    void stop();

private:
    class Timer;
    std::unique_ptr<Timer> timer;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadTicker)
};

} // namespace orvane
