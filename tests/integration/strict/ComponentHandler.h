#pragma once

#include "HostObject.h"
#include "HostParameters.h"
#include "ThreadCheck.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::strict
{

/** The host's component handler, behaving as Ardour's does: an edit is shown at
    once and sent to the processor at its next process call; a values-changed
    restart re-reads every value from the controller; a latency-changed restart
    re-reads the processor's latency. Every call is checked for the UI thread.

    What a real host would not survive is refused (ThreadCheck::refuse) and has
    no effect: a restart from inside a host call that cannot take it, and an
    edit outside its beginEdit / endEdit bracket. Hosts write automation from a
    beginEdit to its endEdit (Ardour's touch mode records only in between), so an
    unbracketed edit is one the host loses or files under the wrong gesture.
*/
class ComponentHandler : public HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    ComponentHandler (HostParameters& hostParameters, ThreadCheck& threadCheck,
                      Steinberg::Vst::IEditController& editController, Steinberg::Vst::IAudioProcessor& audioProcessor)
        : parameters (hostParameters), threads (threadCheck), controller (editController), processor (audioProcessor) {}

    /** How many edits (performEdit) the plug-in has announced so far, bracketed or not. */
    int numberOfEdits() const   { return edits.load(); }

    /** How many restarts (restartComponent) the host has taken so far, refused ones not counted. */
    int numberOfRestarts() const   { return restarts.load(); }

    /** True between a beginEdit of this parameter and its endEdit. */
    bool isEditOpen (Steinberg::Vst::ParamID id) const;

    /** The restart flags of a host call that can take no restart at all. */
    static constexpr Steinberg::int32 everyRestart = ~0;

    /** Marks a call the host is making into the plug-in on its UI thread, with
        the restarts (restartComponent flags) it refuses from inside that call. */
    class HostCall
    {
    public:
        HostCall (ComponentHandler& handler, std::string callName, Steinberg::int32 refusedRestartFlags);
        ~HostCall();

        HostCall (const HostCall&) = delete;
        HostCall& operator= (const HostCall&) = delete;

    private:
        friend class ComponentHandler;

        ComponentHandler& handler;
        const std::string name;
        const Steinberg::int32 refusedRestarts;
    };

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

private:
    /** The innermost host call in progress that refuses these flags, if any. */
    const HostCall* callRefusing (Steinberg::int32 flags) const;

    HostParameters& parameters;
    ThreadCheck& threads;
    Steinberg::Vst::IEditController& controller;
    Steinberg::Vst::IAudioProcessor& processor;
    std::atomic<int> edits { 0 }, restarts { 0 };
    std::vector<const HostCall*> hostCalls;   // UI thread only, innermost last

    mutable std::mutex editMutex;   // edits may arrive from the wrong thread; the check reports it
    std::map<Steinberg::Vst::ParamID, int> openEdits;
};

} // namespace orvane::strict
