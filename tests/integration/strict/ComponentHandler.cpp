/*
 * Checks and applies the plug-in's calls into the host's component handler. Each call is first
 * recorded with ThreadCheck. Edit brackets are counted per parameter in openEdits under editMutex,
 * and performEdit reaches HostParameters only when its parameter's bracket is open. HostCall
 * objects sit on hostCalls for their lifetime, and restartComponent consults that stack on the UI
 * thread to refuse restarts from inside a call that cannot take them.
 */
#include "ComponentHandler.h"

namespace orvane::strict
{

using namespace Steinberg;

ComponentHandler::HostCall::HostCall (ComponentHandler& h, std::string callName, int32 refusedRestartFlags)
    : handler (h), name (std::move (callName)), refusedRestarts (refusedRestartFlags)
{
    // Pushed last, so the newest HostCall is the innermost one that callRefusing meets first.
    handler.hostCalls.push_back (this);
}

ComponentHandler::HostCall::~HostCall()
{
    // Pops the last entry whichever HostCall this is, so HostCalls must end in reverse order of
    // creation, as scoped locals do.
    handler.hostCalls.pop_back();
}

const ComponentHandler::HostCall* ComponentHandler::callRefusing (int32 flags) const
{
    // Walks innermost first. For example, an outer call refusing everyRestart and an inner one
    // refusing only latency changes: a values-changed restart passes the inner call and is refused
    // in the name of the outer one.
    for (auto call = hostCalls.rbegin(); call != hostCalls.rend(); ++call)
        if (((*call)->refusedRestarts & flags) != 0)
            return *call;

    return nullptr;
}

bool ComponentHandler::isEditOpen (Vst::ParamID id) const
{
    const std::lock_guard<std::mutex> lock (editMutex);
    const auto found = openEdits.find (id);
    // A count rather than a flag: two beginEdits then one endEdit leave the edit open.
    return found != openEdits.end() && found->second > 0;
}

tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID id)
{
    threads.record ("IComponentHandler::beginEdit " + std::to_string (id));

    // An unknown id is recorded but not refused, and leaves openEdits untouched.
    if (! parameters.has (id))
        return kInvalidArgument;

    const std::lock_guard<std::mutex> lock (editMutex);
    ++openEdits[id];
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue value)
{
    threads.record ("IComponentHandler::performEdit " + std::to_string (id));

    if (! parameters.has (id))
        return kInvalidArgument;

    // Counted before the bracket check, so refused edits also show in numberOfEdits.
    ++edits;

    // editMutex is not held here, because isEditOpen takes it itself and std::mutex is not
    // recursive.
    if (! isEditOpen (id))
    {
        threads.refuse ("IComponentHandler::performEdit " + std::to_string (id) + " without a beginEdit");
        return kResultFalse;
    }

    // Shown at once and queued for the processor. The processor sees it only when the audio thread
    // next drains HostParameters.
    parameters.show (id, value);
    parameters.sendAtNextProcess (id, value);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID id)
{
    threads.record ("IComponentHandler::endEdit " + std::to_string (id));

    if (! parameters.has (id))
        return kInvalidArgument;

    const std::lock_guard<std::mutex> lock (editMutex);
    const auto open = openEdits.find (id);

    // An id whose count has dropped to zero counts as unopened, so a second endEdit after one
    // beginEdit is refused.
    if (open == openEdits.end() || open->second == 0)
    {
        threads.refuse ("IComponentHandler::endEdit " + std::to_string (id) + " without a beginEdit");
        return kResultFalse;
    }

    --open->second;
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    threads.record ("IComponentHandler::restartComponent " + std::to_string (flags));

    // Only UI-thread calls meet the HostCall check, since hostCalls belongs to that thread;
    // restarts from other threads are taken.
    if (threads.isUiThread())
    {
        if (const auto* call = callRefusing (flags))
        {
            threads.refuse ("IComponentHandler::restartComponent " + std::to_string (flags) + " from inside " + call->name);
            return kResultFalse;
        }
    }

    ++restarts;

    // The flags are handled independently: one restart carrying both bits re-reads the values and
    // the latency.
    if ((flags & Vst::kParamValuesChanged) != 0)
        parameters.reread (controller);

    if ((flags & Vst::kLatencyChanged) != 0)
        parameters.showLatency ((int) processor.getLatencySamples());

    return kResultOk;
}

} // namespace orvane::strict
