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
};

} // namespace orvane::strict
