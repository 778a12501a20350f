#include "HostNotifier.h"
#include "ParameterIds.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace orvane
{

namespace
{
    Steinberg::Vst::ParamID vst3IdOf (juce::AudioProcessorParameter& parameter)
    {
        const auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter);
        jassert (withId != nullptr);
        return (Steinberg::Vst::ParamID) ParameterIds::vst3Id (withId->getParameterID());
    }

    void editInHost (Steinberg::Vst::IComponentHandler& handler, juce::AudioProcessorParameter& parameter, float value)
    {
        const auto id = vst3IdOf (parameter);
        handler.beginEdit (id);
        handler.performEdit (id, (Steinberg::Vst::ParamValue) value);
        handler.endEdit (id);
    }
}

HostNotifier::HostNotifier (juce::AudioProcessor& processorToNotify) : processor (processorToNotify)
{
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
        messageThread = messageManager->getCurrentMessageThread();

    startTimerHz (30);
}

void HostNotifier::timerCallback()
{
    // On Linux the framework moves its message thread to the host's once an
    // editor brings the host's run loop.
    messageThread = juce::Thread::getCurrentThreadId();
    deliver();
}

bool HostNotifier::isMessageThread() const noexcept
{
    const auto thread = messageThread.load();
    return thread != nullptr && thread == juce::Thread::getCurrentThreadId();
}

HostNotifier::~HostNotifier()
{
    stopTimer();
    setComponentHandler (nullptr);
}

void HostNotifier::setComponentHandler (Steinberg::FUnknown* handler)
{
    Steinberg::Vst::IComponentHandler* newHandler = nullptr;

    if (handler != nullptr
        && handler->queryInterface (Steinberg::Vst::IComponentHandler_iid, (void**) &newHandler) != Steinberg::kResultOk)
        newHandler = nullptr;

    hostThread = newHandler != nullptr ? juce::Thread::getCurrentThreadId() : nullptr;

    if (auto* old = componentHandler.exchange (newHandler))
        old->release();
}

bool HostNotifier::isHostThread() const noexcept
{
    const auto host = hostThread.load();
    return host != nullptr && host == juce::Thread::getCurrentThreadId();
}

bool HostNotifier::mayDeliverOnThisThread() const noexcept
{
    // Without a handler the host's thread is unknown; the framework's message
    // thread is then the best guess, and what the wrapper itself uses.
    if (hostThread.load() == nullptr)
        return isMessageThread();

    return isHostThread();
}

Steinberg::Vst::IComponentHandler* HostNotifier::handlerForThisThread() const noexcept
{
    return isHostThread() ? componentHandler.load() : nullptr;
}

void HostNotifier::setParameter (int parameterIndex, float normalisedValue)
{
    auto& parameter = *processor.getParameters()[parameterIndex];

    if (auto* handler = handlerForThisThread())
    {
        editInHost (*handler, parameter, normalisedValue);

        // A host that hands the edit straight back has set it already; one that
        // passes it on with the next audio block has not, and the processor must
        // hold the value now.
        if (parameter.getValue() != normalisedValue)
            parameter.setValueNotifyingHost (normalisedValue);

        return;
    }

    parameter.setValueNotifyingHost (normalisedValue);
    reannounceLater (parameterIndex);
}

void HostNotifier::reportLatency (int samples, bool hostIsPreparing)
{
    if (hostIsPreparing || mayDeliverOnThisThread())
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
    if (! mayDeliverOnThisThread())
        return;

    const auto samples = deferredLatency.exchange (-1);

    if (samples >= 0)
        processor.setLatencySamples (samples);

    const auto mask = parametersToReannounce.exchange (0);

    for (int index = 0; index < processor.getParameters().size() && index < 64; ++index)
        if ((mask & (juce::uint64 { 1 } << index)) != 0)
            announce (index);
}

void HostNotifier::announce (int parameterIndex)
{
    auto& parameter = *processor.getParameters()[parameterIndex];

    if (auto* handler = handlerForThisThread())
        editInHost (*handler, parameter, parameter.getValue());
    else
        parameter.sendValueChangedMessageToListeners (parameter.getValue());
}

} // namespace orvane
