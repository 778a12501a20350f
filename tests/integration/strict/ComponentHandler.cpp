#include "ComponentHandler.h"

namespace orvane::strict
{

using namespace Steinberg;

tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID id)
{
    threads.record ("IComponentHandler::beginEdit " + std::to_string (id));
    return parameters.has (id) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue value)
{
    threads.record ("IComponentHandler::performEdit " + std::to_string (id));

    if (! parameters.has (id))
        return kInvalidArgument;

    ++edits;
    parameters.show (id, value);
    parameters.sendAtNextProcess (id, value);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID id)
{
    threads.record ("IComponentHandler::endEdit " + std::to_string (id));
    return parameters.has (id) ? kResultOk : kInvalidArgument;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    threads.record ("IComponentHandler::restartComponent " + std::to_string (flags));

    if (programChangeDepth > 0 && threads.isUiThread())
        threads.refuse ("IComponentHandler::restartComponent " + std::to_string (flags)
                        + " from inside the host's program change");

    if ((flags & Vst::kParamValuesChanged) != 0)
        parameters.reread (controller);

    if ((flags & Vst::kLatencyChanged) != 0)
        parameters.showLatency ((int) processor.getLatencySamples());

    return kResultOk;
}

} // namespace orvane::strict
