#include "HostNotifier.h"
#include "ParameterIds.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace orvane
{

namespace
{
    constexpr int deliveryIntervalMs = 33;

    Steinberg::Vst::ParamID vst3IdOf (juce::AudioProcessorParameter& parameter)
    {
        const auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (&parameter);
        jassert (withId != nullptr);
        return (Steinberg::Vst::ParamID) ParameterIds::vst3Id (withId->getParameterID());
    }

    constexpr juce::uint64 bitOf (int parameterIndex) noexcept    { return juce::uint64 { 1 } << parameterIndex; }
    constexpr Steinberg::int32 allRestarts = ~Steinberg::int32 { 0 };
}

HostNotifier::HostNotifier (juce::AudioProcessor& processorToNotify) : processor (processorToNotify)
{
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating())
        messageThread = messageManager->getCurrentMessageThread();

    processor.juce::AudioProcessor::addListener (this);
    messageThreadTicker.start (deliveryIntervalMs);
}

HostNotifier::~HostNotifier()
{
    // First, as a tick may be running on JUCE's message thread right now.
    messageThreadTicker.stop();
    runLoopTimer.stop();
    processor.juce::AudioProcessor::removeListener (this);
    setComponentHandler (nullptr);
}

void HostNotifier::tick()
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

//==============================================================================
void HostNotifier::setComponentHandler (Steinberg::FUnknown* handler)
{
    Steinberg::Vst::IComponentHandler* newHandler = nullptr;

    if (handler != nullptr
        && handler->queryInterface (Steinberg::Vst::IComponentHandler_iid, (void**) &newHandler) != Steinberg::kResultOk)
        newHandler = nullptr;

    if (newHandler != nullptr)
        hostThread = juce::Thread::getCurrentThreadId();

    if (auto* old = componentHandler.exchange (newHandler))
        old->release();
}

void HostNotifier::setHostApplication (Steinberg::FUnknown* host)
{
    // Only the host application's run loop is used: it lives as long as the
    // host, while one offered elsewhere (Ardour's, on its component handler)
    // belongs to an editor window and goes with it.
    runLoopTimer.stop();
    runLoopTimer.startIn (host, deliveryIntervalMs);
}

bool HostNotifier::adoptListener (juce::AudioProcessorListener* listener)
{
    auto* editController = dynamic_cast<Steinberg::Vst::IEditController*> (listener);

    if (editController == nullptr || controllerListener.load() != nullptr)
        return false;

    hostThread = juce::Thread::getCurrentThreadId();
    controller = editController;
    controllerListener = listener;
    return true;
}

bool HostNotifier::releaseListener (juce::AudioProcessorListener* listener)
{
    if (listener == nullptr || controllerListener.load() != listener)
        return false;

    controllerListener = nullptr;
    controller = nullptr;
    programParameter = Steinberg::Vst::kNoParamId;
    return true;
}

bool HostNotifier::isHostThread() const noexcept
{
    const auto host = hostThread.load();
    return host != nullptr && host == juce::Thread::getCurrentThreadId();
}

bool HostNotifier::mayDeliverOnThisThread() const noexcept
{
    // Until the host hands over a handler or a controller its thread is
    // unknown, and there is no controller to write into: the framework's
    // message thread may set the latency, as the framework itself would.
    if (hostThread.load() == nullptr)
        return isMessageThread();

    return isHostThread();
}

Steinberg::Vst::IComponentHandler* HostNotifier::handlerForThisThread() const noexcept
{
    return isHostThread() ? componentHandler.load() : nullptr;
}

//==============================================================================
void HostNotifier::setParameter (int parameterIndex, float normalisedValue)
{
    jassert (parameterIndex >= 0 && parameterIndex < 64);
    auto& parameter = *processor.getParameters()[parameterIndex];

    if (controllerListener.load() == nullptr)
    {
        parameter.setValueNotifyingHost (normalisedValue);
        return;
    }

    {
        const QuietThreads::Scope quiet (quietThreads);
        parameter.setValueNotifyingHost (normalisedValue);
    }

    (isHostThread() ? valuesToReread : valuesToAnnounce).fetch_or (bitOf (parameterIndex));
}

void HostNotifier::reportLatency (int samples, bool hostIsPreparing)
{
    // The host preparing us is a HostCall of its own, so the restart waits.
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

void HostNotifier::announceProcessedChanges() noexcept
{
    // A plain load first: nearly every block has nothing to announce.
    if (valuesToAnnounce.load (std::memory_order_relaxed) == 0)
        return;

    auto* listener = controllerListener.load();

    // A host that processes on its own UI thread hears them as a re-read instead:
    // there the framework would turn them into edits.
    if (listener == nullptr || isHostThread())
    {
        valuesToReread.fetch_or (valuesToAnnounce.exchange (0));
        return;
    }

    const auto mask = valuesToAnnounce.exchange (0);
    const auto& parameters = processor.getParameters();

    for (int index = 0; index < parameters.size() && index < 64; ++index)
        if ((mask & bitOf (index)) != 0)
            listener->audioProcessorParameterChanged (&processor, index, parameters.getUnchecked (index)->getValue());

    // Not every host shows what comes back from processing (JUCE's hosting
    // passes it to the controller only), so the host also re-reads them later.
    valuesToReread.fetch_or (mask);
}

void HostNotifier::deliver()
{
    deliver (allRestarts);
}

void HostNotifier::deliver (Steinberg::int32 restartsAllowed)
{
    // A host may run its loop inside a call it makes into the processor; that
    // call's end delivers.
    if (! mayDeliverOnThisThread() || hostCallDepth > 0)
        return;

    const auto samples = deferredLatency.exchange (-1);

    if (samples >= 0)
    {
        // Comes back through audioProcessorChanged, whose restart this delivery sends.
        delivering = true;
        processor.setLatencySamples (samples);
        delivering = false;
    }

    writeRereadValuesIntoController();

    // A restart is taken off the list only once it has been sent.
    if (auto* handler = handlerForThisThread())
        if (const auto flags = restartFlags.fetch_and (~restartsAllowed) & restartsAllowed; flags != 0)
            handler->restartComponent (flags);
}

juce::uint64 HostNotifier::writeRereadValuesIntoController()
{
    const auto mask = valuesToReread.exchange (0);

    if (mask == 0 || controller == nullptr)
        return 0;

    writeValuesIntoController (mask);
    restartFlags.fetch_or (Steinberg::Vst::kParamValuesChanged);
    return mask;
}

void HostNotifier::writeValuesIntoController (juce::uint64 mask)
{
    const auto& parameters = processor.getParameters();

    // The controller keeps its own copy of each value, which is what the host
    // re-reads; the processor's parameter already holds it, so writing it
    // changes nothing else.
    for (int index = 0; index < parameters.size() && index < 64; ++index)
        if ((mask & bitOf (index)) != 0)
            controller->setParamNormalized (vst3IdOf (*parameters[index]), parameters[index]->getValue());

    // A program change re-read from within the host's own write of the program
    // parameter would otherwise read back the program before it.
    if (const auto programs = processor.getNumPrograms(); programs > 1)
        if (const auto id = programParameterId(); id != Steinberg::Vst::kNoParamId)
            controller->setParamNormalized (id, (double) processor.getCurrentProgram() / (double) (programs - 1));
}

Steinberg::Vst::ParamID HostNotifier::programParameterId()
{
    if (programParameter == Steinberg::Vst::kNoParamId)
    {
        for (Steinberg::int32 i = controller->getParameterCount(); --i >= 0;)
        {
            Steinberg::Vst::ParameterInfo info {};

            if (controller->getParameterInfo (i, info) == Steinberg::kResultOk
                && (info.flags & Steinberg::Vst::ParameterInfo::kIsProgramChange) != 0)
            {
                programParameter = info.id;
                break;
            }
        }
    }

    return programParameter;
}

//==============================================================================
HostNotifier::HostCall::HostCall (HostNotifier& n, Kind kind) : notifier (n), onHostThread (n.isHostThread())
{
    if (! onHostThread)
        return;

    ++notifier.hostCallDepth;
    notifier.strictestCall = juce::jmax (notifier.strictestCall, kind);
}

HostNotifier::HostCall::~HostCall()
{
    if (! onHostThread || --notifier.hostCallDepth != 0)
        return;

    switch (std::exchange (notifier.strictestCall, Kind::ordinary))
    {
        case Kind::ordinary:
            notifier.deliver (allRestarts);
            break;

        case Kind::stateRestore:
            notifier.deliver (Steinberg::Vst::kParamValuesChanged);
            break;

        case Kind::noRestart:
            // The controller holds the new values before the host's call returns,
            // and the next block hands them back as output parameter changes,
            // which a host shows without waiting for the restart.
            notifier.valuesToAnnounce.fetch_or (notifier.writeRereadValuesIntoController());
            break;

        case Kind::processing:
            break;
    }
}

//==============================================================================
HostNotifier::QuietThreads::Scope::Scope (QuietThreads& threads) noexcept
{
    if (threads.includesThisThread())
        return;

    const auto thisThread = juce::Thread::getCurrentThreadId();

    for (auto& candidate : threads.slots)
    {
        juce::Thread::ThreadID expected = nullptr;

        if (candidate.compare_exchange_strong (expected, thisThread))
        {
            slot = &candidate;
            return;
        }
    }

    jassertfalse;   // more threads at once than slots: this thread's values reach the controller
}

HostNotifier::QuietThreads::Scope::~Scope()
{
    if (slot != nullptr)
        slot->store (nullptr);
}

bool HostNotifier::QuietThreads::includesThisThread() const noexcept
{
    const auto thisThread = juce::Thread::getCurrentThreadId();

    for (auto& slot : slots)
        if (slot.load() == thisThread)
            return true;

    return false;
}

//==============================================================================
void HostNotifier::audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value)
{
    if (quietThreads.includesThisThread())
        return;

    if (auto* listener = controllerListener.load())
        listener->audioProcessorParameterChanged (p, index, value);
}

void HostNotifier::audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details)
{
    auto passedOn = details;

    // The framework would send the latency restart from whatever thread it runs
    // its message loop on; this notifier sends it from the host's.
    if (details.latencyChanged && componentHandler.load() != nullptr)
    {
        passedOn = passedOn.withLatencyChanged (false);
        restartFlags.fetch_or (Steinberg::Vst::kLatencyChanged);

        if (isHostThread() && hostCallDepth == 0 && ! delivering)
            deliver();
    }

    if (auto* listener = controllerListener.load())
        listener->audioProcessorChanged (p, passedOn);
}

void HostNotifier::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index)
{
    if (auto* listener = controllerListener.load())
        listener->audioProcessorParameterChangeGestureBegin (p, index);
}

void HostNotifier::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index)
{
    if (auto* listener = controllerListener.load())
        listener->audioProcessorParameterChangeGestureEnd (p, index);
}

} // namespace orvane
