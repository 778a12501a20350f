/*
 * Keeps the host's side of a plug-in's parameters. readFrom fills infos from the controller. The
 * shown values, the changes owed to the processor and the latency sit under one mutex, so the UI
 * thread can show and queue edits while the audio thread drains them with takeChangesForProcess.
 * infos itself is read and written without that mutex.
 */
#include "HostParameters.h"

#include <stdexcept>

namespace orvane::strict
{

using namespace Steinberg;

Vst::ParamID vst3ParameterId (const std::string& parameterId)
{
    // A polynomial string hash over the id's bytes, wrapping at 32 bits. For "ab": 97, then 31 ×
    // 97 + 98 = 3105, and the mask leaves 3105.
    uint32 hash = 0;

    for (const auto c : parameterId)
        hash = 31 * hash + (uint32) (unsigned char) c;

    // The mask clears the top bit, so every result lies in 0 to 0x7fffffff.
    return hash & 0x7fffffffu;
}

namespace
{
    std::string toUtf8 (const Vst::String128 text)
    {
        std::string result;

        // Stops at 128 units or the first zero. Each unit at or above 0x80 becomes '?', so the
        // result holds only ASCII.
        for (int i = 0; i < 128 && text[i] != 0; ++i)
            result += text[i] < 0x80 ? (char) text[i] : '?';

        return result;
    }
}

void HostParameters::readFrom (Vst::IEditController& controller)
{
    // Cleared first, so a second readFrom replaces the list rather than appending. A failing
    // getParameterInfo throws with the list only partly filled.
    infos.clear();

    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controller.getParameterInfo (i, info) != kResultOk)
            throw std::runtime_error ("getParameterInfo failed for parameter " + std::to_string (i));

        infos.push_back ({ info.id, toUtf8 (info.title), info.flags, info.stepCount });
    }

    // Shown values are then set for exactly the parameters just read.
    reread (controller);
}

std::optional<HostParameters::Info> HostParameters::programChange() const
{
    // The first flagged parameter wins if the plug-in flags more than one.
    for (auto& info : infos)
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            return info;

    return std::nullopt;
}

bool HostParameters::has (Vst::ParamID id) const
{
    for (auto& info : infos)
        if (info.id == id)
            return true;

    return false;
}

double HostParameters::shown (Vst::ParamID id) const
{
    const std::lock_guard<std::mutex> lock (mutex);
    const auto found = values.find (id);
    // -1.0 lies outside the normalised range 0 to 1, so an unknown id cannot pass for a shown
    // value.
    return found != values.end() ? found->second : -1.0;
}

std::map<Vst::ParamID, double> HostParameters::allShown() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return values;
}

void HostParameters::show (Vst::ParamID id, double value)
{
    const std::lock_guard<std::mutex> lock (mutex);
    values[id] = value;
}

void HostParameters::reread (Vst::IEditController& controller)
{
    // Each getParamNormalized call happens outside the mutex; show takes it once per value.
    for (auto& info : infos)
        show (info.id, controller.getParamNormalized (info.id));
}

void HostParameters::sendAtNextProcess (Vst::ParamID id, double value)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Appended in order, with duplicates kept, so several edits of one parameter all reach the
    // processor.
    owedToProcessor.emplace_back (id, value);
}

void HostParameters::takeChangesForProcess (ParameterChanges& changes)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Cleared so that the changes hold only this call's owed changes.
    changes.clear();

    // A host sends each change once: one that does not fit would be lost for good.
    for (auto& [id, value] : owedToProcessor)
        if (! changes.add (id, value))
            throw std::runtime_error ("the change of parameter " + std::to_string (id) + " owed to the processor does not fit in one "
                                      "process call (" + std::to_string (owedToProcessor.size()) + " changes owed)");

    // Reached only when every change fitted. After a throw the owed list is left as it was.
    owedToProcessor.clear();
}

int HostParameters::shownLatency() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return latency;
}

void HostParameters::showLatency (int samples)
{
    const std::lock_guard<std::mutex> lock (mutex);
    latency = samples;
}

} // namespace orvane::strict
