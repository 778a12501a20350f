/*
 * Wraps one plug-in instance as a strict host would drive it. The constructor builds the component
 * and controller from the module's factory, connects them, hands the controller the component's
 * state and sets the component handler before or after that as asked, then reads the parameter
 * table. start activates the processor; each process call feeds queued host changes in, runs on
 * the audio thread or on the calling UI thread, and copies the processor's output changes into the
 * shown values. save and restore round-trip both states and the program value, with
 * ComponentHandler::HostCall scopes naming which restarts may not come from inside a call.
 */
#include "StrictInstance.h"
#include "MemoryStream.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace orvane::strict
{

using namespace Steinberg;

namespace
{
    // Anything but kResultOk throws with the call's name and code, so a failing set-up step ends
    // the test instead of leaving a half-built instance.
    void check (tresult result, const char* what)
    {
        if (result != kResultOk)
            throw std::runtime_error (std::string (what) + " failed with " + std::to_string (result));
    }

    /** For calls a plug-in need not implement. */
    void checkUnlessNotImplemented (tresult result, const char* what)
    {
        // Only kNotImplemented is let through; kResultFalse or any other failure still throws.
        if (result != kNotImplemented)
            check (result, what);
    }

    // owned() adopts the reference createInstance already added, so the IPtr releases the object
    // exactly once.
    template <typename Interface>
    IPtr<Interface> create (IPluginFactory& factory, const TUID classId, const char* what)
    {
        void* object = nullptr;
        check (factory.createInstance (classId, Interface::iid, &object), what);
        return owned (static_cast<Interface*> (object));
    }
}

StrictInstance::StrictInstance (StrictHost& hostToUse, VstModule& module, HandlerOrder handlerOrder) : host (hostToUse)
{
    auto& factory = module.getFactory();

    // Only an IPluginFactory3 takes a host context, and it gets it before any instance exists.
    if (FUnknownPtr<IPluginFactory3> factory3 (&factory); factory3 != nullptr)
        factory3->setHostContext (&host.getContext());

    component = create<Vst::IComponent> (factory, module.getEffectClassId(), "creating the component");
    check (component->initialize (&host.getContext()), "IComponent::initialize");

    // The processor is the component object queried for IAudioProcessor, not a second instance.
    processor = FUnknownPtr<Vst::IAudioProcessor> (component);

    if (processor == nullptr)
        throw std::runtime_error ("the component is no audio processor");

    TUID controllerClassId {};
    check (component->getControllerClassId (controllerClassId), "IComponent::getControllerClassId");
    controller = create<Vst::IEditController> (factory, controllerClassId, "creating the controller");
    check (controller->initialize (&host.getContext()), "IEditController::initialize");

    // Built only once the controller and processor exist, since the handler refers to both.
    handler = owned (new ComponentHandler (parameters, host.getThreadCheck(), *controller, *processor));

    // With beforeConnect the handler already exists while the controller connects and takes the
    // component state; with afterConnect anything reported then has no handler to reach.
    if (handlerOrder == HandlerOrder::beforeConnect)
        check (controller->setComponentHandler (handler), "IEditController::setComponentHandler");

    componentConnection = FUnknownPtr<Vst::IConnectionPoint> (component);
    controllerConnection = FUnknownPtr<Vst::IConnectionPoint> (controller);

    // Connected both ways, and only if both sides support IConnectionPoint.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }

    IPtr<MemoryStream> state = owned (new MemoryStream());
    check (component->getState (state), "IComponent::getState");
    // getState leaves the stream at its end; rewinding lets the controller read it from the start.
    state->seek (0, IBStream::kIBSeekSet, nullptr);
    checkUnlessNotImplemented (controller->setComponentState (state), "IEditController::setComponentState");

    if (handlerOrder == HandlerOrder::afterConnect)
        check (controller->setComponentHandler (handler), "IEditController::setComponentHandler");

    // Read last, so the table holds the values the controller has after taking the component's
    // state.
    parameters.readFrom (*controller);
}

StrictInstance::~StrictInstance()
{
    // Reverses start: processing stops before deactivation, and deactivating may not trigger a
    // restart.
    if (active)
    {
        processor->setProcessing (false);
        const ComponentHandler::HostCall call (*handler, "IComponent::setActive", ComponentHandler::everyRestart);
        component->setActive (false);
    }

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    // The handler is cleared before terminate so nothing reaches it during teardown.
    controller->setComponentHandler (nullptr);
    controller->terminate();
    component->terminate();
}

//==============================================================================
// A host answers kLatencyChanged by restarting the processor (setActive false,
// then true), which from inside setupProcessing or setActive would re-enter the
// component in the middle of its own set-up; so no restart is taken there.
void StrictInstance::start (double rate, int maxBlockSize)
{
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, rate };

    {
        const ComponentHandler::HostCall call (*handler, "IAudioProcessor::setupProcessing", ComponentHandler::everyRestart);
        check (processor->setupProcessing (setup), "IAudioProcessor::setupProcessing");
    }

    // Stored only after setupProcessing succeeded; every process context reports this rate.
    sampleRate = rate;
    startWithoutSetup();
}

void StrictInstance::startWithoutSetup()
{
    {
        const ComponentHandler::HostCall call (*handler, "IComponent::setActive", ComponentHandler::everyRestart);
        check (component->setActive (true), "IComponent::setActive");
    }

    processor->setProcessing (true);
    active = true;
    // Read after activation, when the processor knows its set-up; this is the latency the host
    // shows.
    parameters.showLatency ((int) processor->getLatencySamples());
}

tresult StrictInstance::process (int numSamples)
{
    StereoBlock block (numSamples);

    // A 0.25-amplitude sine whose phase continues from samplePosition, so consecutive blocks join;
    // the second channel runs at twice the frequency.
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < (size_t) numSamples; ++i)
            block.input[ch][i] = 0.25f * (float) std::sin (0.01 * (double) (samplePosition + (int64) i) * (double) (ch + 1));

    return process (block.data);
}

tresult StrictInstance::process (Vst::ProcessData& data, ProcessThread thread)
{
    // Output changes are cleared so only this call's reports are copied back.
    parameters.takeChangesForProcess (*inputChanges);
    outputChanges->clear();
    data.inputParameterChanges = inputChanges;
    data.outputParameterChanges = outputChanges;

    Vst::ProcessContext context {};
    context.sampleRate = sampleRate;
    context.projectTimeSamples = samplePosition;
    // A context supplied by the caller is kept and left in place.
    const auto givesItsOwnContext = data.processContext == nullptr;

    if (givesItsOwnContext)
        data.processContext = &context;

    tresult result = kResultFalse;

    // On the UI thread the processor runs on the caller's thread and may not request any restart;
    // otherwise the call runs on the separate audio thread.
    if (thread == ProcessThread::ui)
    {
        const ComponentHandler::HostCall call (*handler, "IAudioProcessor::process", ComponentHandler::everyRestart);
        result = runProcess (data);
    }
    else
    {
        audioThread.run ([&] { result = runProcess (data); });
    }

    // Advances even for a flush of zero samples; a block of 4 * blockSize moves it four blocks on.
    samplePosition += data.numSamples;

    // The context ends with this call: a block used again must get the next one.
    if (givesItsOwnContext)
        data.processContext = nullptr;

    return result;
}

tresult StrictInstance::runProcess (Vst::ProcessData& data)
{
    const auto result = processor->process (data);

    // Like Ardour, the host takes what the processor reports while it still
    // holds the block: the values the plug-in changed itself.
    outputChanges->forEachLastValue ([this] (Vst::ParamID id, double value) { parameters.show (id, value); });
    return result;
}

//==============================================================================
Vst::ParamID StrictInstance::id (const std::string& parameterId) const
{
    const auto vstId = vst3ParameterId (parameterId);

    // An unknown name throws, so a mistyped id fails the test instead of automating nothing.
    if (! parameters.has (vstId))
        throw std::runtime_error ("the plug-in has no parameter " + parameterId);

    return vstId;
}

HostParameters::Info StrictInstance::programChange() const
{
    if (const auto info = parameters.programChange())
        return *info;

    throw std::runtime_error ("the plug-in has no program-change parameter");
}

void StrictInstance::setFromHost (Vst::ParamID parameter, double value)
{
    // Shown first as the host's own value, then given to the controller, then queued for the
    // processor's next call.
    parameters.show (parameter, value);

    {
        // Ardour 7 holds its process lock while it loads a program, and its
        // restartComponent takes the same lock: a restart from inside never returns.
        std::optional<ComponentHandler::HostCall> programChangeCall;

        // Only a change to the program-change parameter gets this guard.
        if (const auto program = parameters.programChange(); program.has_value() && program->id == parameter)
            programChangeCall.emplace (*handler, "the host's program change", ComponentHandler::everyRestart);

        controller->setParamNormalized (parameter, value);
    }

    parameters.sendAtNextProcess (parameter, value);
}

void StrictInstance::automate (const std::string& parameterId, double value)
{
    const auto parameter = id (parameterId);
    // Automation bypasses the controller: the plug-in learns of it only inside the next process
    // call.
    parameters.show (parameter, value);
    parameters.sendAtNextProcess (parameter, value);
}

//==============================================================================
SavedInstance StrictInstance::save()
{
    IPtr<MemoryStream> componentState = owned (new MemoryStream());
    IPtr<MemoryStream> controllerState = owned (new MemoryStream());
    check (component->getState (componentState), "IComponent::getState");
    checkUnlessNotImplemented (controller->getState (controllerState), "IEditController::getState");

    // The program value is saved with the states; programChange() throws if the plug-in has none.
    return { componentState->getBytes(), controllerState->getBytes(), parameters.shown (programChange().id) };
}

void StrictInstance::restore (const SavedInstance& saved)
{
    // Setting the program first lets its preset load happen before the saved state overwrites it.
    setFromHost (programChange().id, saved.programValue);

    IPtr<MemoryStream> componentState = owned (new MemoryStream (saved.componentState));

    {
        // A re-read of the values is harmless here (JUCE's own layer asks for one),
        // but a latency change would have the host restart the processor halfway
        // through restoring it.
        const ComponentHandler::HostCall call (*handler, "IComponent::setState", Vst::kLatencyChanged);
        check (component->setState (componentState), "IComponent::setState");
    }

    // The same bytes, rewound, bring the controller in line with the restored component.
    componentState->seek (0, IBStream::kIBSeekSet, nullptr);
    checkUnlessNotImplemented (controller->setComponentState (componentState), "IEditController::setComponentState");

    IPtr<MemoryStream> controllerState = owned (new MemoryStream (saved.controllerState));
    checkUnlessNotImplemented (controller->setState (controllerState), "IEditController::setState");
}

} // namespace orvane::strict
