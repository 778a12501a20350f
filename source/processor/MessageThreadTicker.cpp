#include "MessageThreadTicker.h"

#include <mutex>

namespace orvane
{

class MessageThreadTicker::Timer : public juce::Timer
{
public:
    explicit Timer (std::function<void()> callback) : onTick (std::move (callback)) {}

    void timerCallback() override
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (onTick != nullptr)
            onTick();
    }

    /** Returns once no tick is running, and no later tick reaches the callback. */
    void detach()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        onTick = nullptr;
    }

private:
    std::mutex mutex;
    std::function<void()> onTick;
};

MessageThreadTicker::MessageThreadTicker (std::function<void()> tickCallback)
    : timer (std::make_unique<Timer> (std::move (tickCallback)))
{
}

MessageThreadTicker::~MessageThreadTicker()
{
    stop();
}

void MessageThreadTicker::start (int intervalMs)
{
    if (timer != nullptr)
        timer->startTimer (intervalMs);
}

void MessageThreadTicker::stop()
{
    if (timer == nullptr)
        return;

    timer->detach();
    timer->stopTimer();

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        timer.reset();
        return;
    }

    // The message thread may be about to call the timer in the tick it has just
    // taken off its list; a message posted now runs after that tick. If the
    // message loop has already ended, the timer is left alone rather than
    // deleted under a tick that may still be finishing.
    auto* detached = timer.release();
    juce::MessageManager::callAsync ([detached] { delete detached; });
}

} // namespace orvane
