#pragma once

#include "HostObject.h"
#include "HostParameters.h"
#include "ThreadCheck.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace orvane::strict
{

/** The host's component handler, behaving as Ardour's does: an edit is shown at
    once and sent to the processor at its next process call; a values-changed
    restart re-reads every value from the controller; a latency-changed restart
    re-reads the processor's latency. Every call is checked for the UI thread.
*/
class ComponentHandler : public HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    ComponentHandler (HostParameters& hostParameters, ThreadCheck& threadCheck,
                      Steinberg::Vst::IEditController& editController, Steinberg::Vst::IAudioProcessor& audioProcessor)
        : parameters (hostParameters), threads (threadCheck), controller (editController), processor (audioProcessor) {}

    /** How many edits the plug-in has announced so far. */
    int numberOfEdits() const   { return edits.load(); }

    /** Marks the host's write of the program-change parameter. Ardour 7 holds its
        process lock while it loads a program, and its restartComponent takes the
        same lock: a restart from inside never returns there, so this host
        refuses one. UI thread. */
    class ProgramChange
    {
    public:
        explicit ProgramChange (ComponentHandler& h) : handler (h)  { ++handler.programChangeDepth; }
        ~ProgramChange()                                            { --handler.programChangeDepth; }

    private:
        ComponentHandler& handler;
    };

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

private:
    HostParameters& parameters;
    ThreadCheck& threads;
    Steinberg::Vst::IEditController& controller;
    Steinberg::Vst::IAudioProcessor& processor;
    std::atomic<int> edits { 0 };
    int programChangeDepth = 0;   // UI thread only
};

} // namespace orvane::strict
