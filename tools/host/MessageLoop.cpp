/*
 * Polls done between 5 ms dispatch slices until it holds or the deadline passes, then asks done
 * once more for the result.
 */
#include "MessageLoop.h"

#include <juce_events/juce_events.h>

namespace orvane::host
{

bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return done();
}

} // namespace orvane::host
