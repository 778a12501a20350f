#pragma once

#include "HostObject.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>
#include <optional>

namespace orvane::strict
{

/** The points of one parameter within one process call. */
class ParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue>
{
public:
    static constexpr int capacity = 64;

    void reset (Steinberg::Vst::ParamID id)     { parameterId = id; numPoints = 0; }

    Steinberg::Vst::ParamID id() const          { return parameterId; }

    /** The value of the last point, the one a parameter holds after the call. */
    std::optional<double> lastValue() const     { return numPoints > 0 ? std::optional<double> (values[numPoints - 1]) : std::nullopt; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override   { return parameterId; }
    Steinberg::int32 PLUGIN_API getPointCount() override           { return numPoints; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset, Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value, Steinberg::int32& index) override;

private:
    Steinberg::Vst::ParamID parameterId = 0;
    Steinberg::int32 numPoints = 0;
    std::array<Steinberg::int32, capacity> offsets {};
    std::array<double, capacity> values {};
};

/** A process call's parameter changes, in one direction: what the host sends in,
    or what the plug-in reports out. Its room is fixed, so filling it allocates nothing.
*/
class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges>
{
public:
    static constexpr int capacity = 128;

    void clear()                                          { numQueues = 0; }

    /** Adds a point at the block's start; false when there is no room left. */
    bool add (Steinberg::Vst::ParamID id, double value);

    /** Calls fn (id, value) with the last value of every parameter in here. */
    template <typename Fn>
    void forEachLastValue (Fn&& fn) const
    {
        for (int i = 0; i < numQueues; ++i)
            if (const auto value = queues[(size_t) i].lastValue())
                fn (queues[(size_t) i].id(), *value);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return numQueues; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;

private:
    std::array<ParamValueQueue, capacity> queues;
    int numQueues = 0;
};

} // namespace orvane::strict
