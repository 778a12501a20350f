/*
 * Fills and reads fixed-size parameter queues without allocating. Each queue holds up to 64 points
 * of one parameter, and ParameterChanges holds up to 128 queues. Asking again for an id already
 * present returns its existing queue. add places one point at sample offset zero and reports false
 * when the queues or that queue's points are full.
 */
#include "ParameterChanges.h"

namespace orvane::strict
{

using namespace Steinberg;

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= numPoints)
        return kInvalidArgument;

    sampleOffset = offsets[(size_t) index];
    value = values[(size_t) index];
    return kResultTrue;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // A full queue refuses the point with kResultFalse rather than overwriting one, leaving index
    // unchanged.
    if (numPoints == capacity)
        return kResultFalse;

    index = numPoints++;
    offsets[(size_t) index] = sampleOffset;
    values[(size_t) index] = value;
    return kResultTrue;
}

//==============================================================================
bool ParameterChanges::add (Vst::ParamID id, double value)
{
    int32 queueIndex = 0, pointIndex = 0;
    auto* queue = addParameterData (id, queueIndex);
    return queue != nullptr && queue->addPoint (0, value, pointIndex) == kResultTrue;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    return index >= 0 && index < numQueues ? &queues[(size_t) index] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    for (int i = 0; i < numQueues; ++i)
    {
        if (queues[(size_t) i].getParameterId() == id)
        {
            index = i;
            return &queues[(size_t) i];
        }
    }

    if (numQueues == capacity)
        return nullptr;

    index = numQueues++;
    // Reuses a slot that clear left holding old data: reset sets the new id and drops its old
    // points.
    queues[(size_t) index].reset (id);
    return &queues[(size_t) index];
}

} // namespace orvane::strict
