#pragma once

#include "ParameterChanges.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvane::strict
{

/** The number under which JUCE's VST3 layer publishes a parameter id: the id's
    string hash with the top bit cleared. */
Steinberg::Vst::ParamID vst3ParameterId (const std::string& parameterId);

/** The host's side of a plug-in's parameters: what it shows for each, the
    changes it owes the processor at the next process call, and the latency it
    believes. Safe to use from the UI thread and the audio thread at once.
*/
class HostParameters
{
public:
    struct Info
    {
        Steinberg::Vst::ParamID id;
        std::string title;
        Steinberg::int32 flags;
        Steinberg::int32 stepCount;
    };

    /** Reads every parameter's description and value from the controller. */
    void readFrom (Steinberg::Vst::IEditController& controller);

    const std::vector<Info>& getInfos() const   { return infos; }

    /** The parameter flagged as the program change, if the plug-in has one. */
    std::optional<Info> programChange() const;

    bool has (Steinberg::Vst::ParamID id) const;

    double shown (Steinberg::Vst::ParamID id) const;
    std::map<Steinberg::Vst::ParamID, double> allShown() const;
    void show (Steinberg::Vst::ParamID id, double value);

    /** Re-reads every shown value from the controller. */
    void reread (Steinberg::Vst::IEditController& controller);

    /** Remembers a change for the processor's next process call. */
    void sendAtNextProcess (Steinberg::Vst::ParamID id, double value);

    /** Moves the changes owed to the processor into changes; throws if they do not all fit. */
    void takeChangesForProcess (ParameterChanges& changes);

    int shownLatency() const;
    void showLatency (int samples);

private:
    std::vector<Info> infos;
    mutable std::mutex mutex;
    std::map<Steinberg::Vst::ParamID, double> values;
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> owedToProcessor;
    int latency = 0;
};

} // namespace orvane::strict
