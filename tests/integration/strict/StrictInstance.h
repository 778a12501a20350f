#pragma once

#include "AudioThread.h"
#include "ComponentHandler.h"
#include "HostParameters.h"
#include "ParameterChanges.h"
#include "StereoBlock.h"
#include "StrictHost.h"
#include "VstModule.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <string>
#include <vector>

namespace orvane::strict
{

/** What a host keeps of an instance in its session: the component's and the
    controller's state, and the program it remembers having chosen. */
struct SavedInstance
{
    std::vector<char> componentState;
    std::vector<char> controllerState;
    double programValue = 0.0;
};

/** When the host hands the controller its component handler. The VST3 rules allow
    either: Ardour sets it before connecting the component and the controller,
    other hosts once the controller has the component's state. */
enum class HandlerOrder { beforeConnect, afterConnect };

/** One plug-in instance, created and driven the way Ardour drives one: component
    and controller initialised with the host context, the host's component
    handler installed (or, with HandlerOrder::afterConnect, installed last), the
    two connected to each other and the controller given the component's state.
    Controller calls are made on the UI thread, process calls on the instance's
    own audio thread.
*/
class StrictInstance
{
public:
    StrictInstance (StrictHost& host, VstModule& module, HandlerOrder handlerOrder = HandlerOrder::beforeConnect);
    ~StrictInstance();

    StrictInstance (const StrictInstance&) = delete;
    StrictInstance& operator= (const StrictInstance&) = delete;

    //==============================================================================
    /** Announces the sample rate and largest block, then activates processing. */
    void start (double sampleRate, int maxBlockSize);

    /** Activates processing without announcing anything first. */
    void startWithoutSetup();

    /** One process call with numSamples of a stereo tone, on the audio thread, carrying
        every change the host owes the processor; the processor's output changes are
        shown when it returns. */
    Steinberg::tresult process (int numSamples);

    /** Where a process call runs: on the instance's audio thread, or on the
        host's UI thread, as hosts that render offline there do (and Steinberg's
        validator, on its only thread). */
    enum class ProcessThread { audio, ui };

    /** A process call with data the caller built (see StereoBlock), with the
        host's parameter changes attached. On the UI thread it is a host call that
        takes no restart from inside: a host would deactivate the processor in the
        middle of its own process call. */
    Steinberg::tresult process (Steinberg::Vst::ProcessData& data, ProcessThread thread = ProcessThread::audio);

    //==============================================================================
    /** A change the user makes in the host's own controls, on the UI thread: the
        host shows it, gives it to the controller and sends it to the processor at
        the next process call. */
    void setFromHost (Steinberg::Vst::ParamID id, double value);
    void setFromHost (const std::string& parameterId, double value) { setFromHost (id (parameterId), value); }

    /** Automation: the value travels to the processor only, in the next process call. */
    void automate (const std::string& parameterId, double value);

    /** What the host shows for a parameter. */
    double shown (const std::string& parameterId) const      { return parameters.shown (id (parameterId)); }
    int shownLatency() const                                 { return parameters.shownLatency(); }
    const HostParameters& getParameters() const             { return parameters; }

    /** How many edits (performEdit) the plug-in has announced to the host so far. */
    int numberOfEditsFromThePlugIn() const                   { return handler->numberOfEdits(); }

    /** How many restarts (restartComponent) the host has taken from the plug-in so far. */
    int numberOfRestartsFromThePlugIn() const                { return handler->numberOfRestarts(); }

    /** True while the plug-in has an edit of this parameter open (beginEdit without endEdit). */
    bool isEditOpen (const std::string& parameterId) const   { return handler->isEditOpen (id (parameterId)); }

    /** The controller's own value of a parameter, asked on the UI thread. */
    double controllerValue (const std::string& parameterId) { return controller->getParamNormalized (id (parameterId)); }

    /** The VST3 id of one of the plug-in's parameter ids; throws for an unknown one. */
    Steinberg::Vst::ParamID id (const std::string& parameterId) const;

    /** The program-change parameter; throws if the plug-in has none. */
    HostParameters::Info programChange() const;

    //==============================================================================
    SavedInstance save();

    /** Restores into this (fresh) instance in Ardour's order: the remembered program
        through the program-change parameter first, then the component's state into
        the component and the controller, then the controller's own state. */
    void restore (const SavedInstance& saved);

    Steinberg::Vst::IEditController& getController()    { return *controller; }

private:
    Steinberg::tresult runProcess (Steinberg::Vst::ProcessData& data);

    StrictHost& host;
    HostParameters parameters;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<ComponentHandler> handler;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;

    Steinberg::IPtr<ParameterChanges> inputChanges { Steinberg::owned (new ParameterChanges()) };
    Steinberg::IPtr<ParameterChanges> outputChanges { Steinberg::owned (new ParameterChanges()) };
    AudioThread audioThread;
    double sampleRate = 44100.0;
    Steinberg::int64 samplePosition = 0;
    bool active = false;
};

} // namespace orvane::strict
