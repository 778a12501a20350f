#include "HostNotifier.h"

namespace orvane
{

HostNotifier::HostNotifier (juce::AudioProcessor& processorToNotify) : processor (processorToNotify)
{
    startTimerHz (30);
}

HostNotifier::~HostNotifier()
{
    stopTimer();
}

void HostNotifier::reportLatency (int samples, bool callerMayWriteNow)
{
    if (callerMayWriteNow)
    {
        deferredLatency = -1;   // a newer value than anything still waiting
        processor.setLatencySamples (samples);
    }
    else
    {
        deferredLatency = samples;
    }
}

void HostNotifier::reannounceLater (int parameterIndex) noexcept
{
    jassert (parameterIndex >= 0 && parameterIndex < 64);
    parametersToReannounce.fetch_or (juce::uint64 { 1 } << parameterIndex);
}

void HostNotifier::deliver()
{
    const auto samples = deferredLatency.exchange (-1);

    if (samples >= 0)
        processor.setLatencySamples (samples);

    const auto mask = parametersToReannounce.exchange (0);
    const auto& parameters = processor.getParameters();

    for (int index = 0; index < parameters.size() && index < 64; ++index)
        if ((mask & (juce::uint64 { 1 } << index)) != 0)
            parameters[index]->sendValueChangedMessageToListeners (parameters[index]->getValue());
}

} // namespace orvane
