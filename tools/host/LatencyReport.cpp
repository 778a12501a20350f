#include "LatencyReport.h"

namespace orvane::host
{

int awaitLatencyReport (juce::AudioPluginInstance& plugin)
{
    // Long enough for a plug-in that passes its report on from a 30 Hz timer
    // several times over; a plug-in with nothing to report costs this once.
    constexpr juce::uint32 patienceMs = 300;

    const auto before = plugin.getLatencySamples();
    const auto deadline = juce::Time::getMillisecondCounter() + patienceMs;

    while (plugin.getLatencySamples() == before && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return plugin.getLatencySamples();
}

} // namespace orvane::host
