#include "PluginSettings.h"
#include "HostError.h"
#include "MessageLoop.h"
#include "ParameterLookup.h"
#include "StateFile.h"

namespace orvane::host
{

namespace
{
    std::vector<float> hostValues (juce::AudioPluginInstance& plugin)
    {
        std::vector<float> values;

        for (auto* parameter : plugin.getParameters())
            values.push_back (parameter->getValue());

        return values;
    }

    /** Lets the plug-in's answer to one step reach the host before the next step
        starts: a program change or an A/B switch sets many other parameters, and
        a plug-in may pass them on from its own message loop. Runs the loop until
        the host's view has stayed the same for a few rounds. */
    void settle (juce::AudioPluginInstance& plugin)
    {
        constexpr int quietRoundsNeeded = 4;
        constexpr int patienceMs = 2000;

        auto last = hostValues (plugin);
        int quietRounds = 0;

        runMessageLoopUntil ([&]
        {
            auto now = hostValues (plugin);
            quietRounds = now == last ? quietRounds + 1 : 0;
            last = std::move (now);
            return quietRounds >= quietRoundsNeeded;
        }, patienceMs);
    }
}

void applySettings (juce::AudioPluginInstance& plugin, const Options& options)
{
    if (options.stateToLoad != juce::File())
    {
        loadState (plugin, options.stateToLoad);
        settle (plugin);
    }

    if (options.program)
    {
        if (*options.program >= plugin.getNumPrograms())
            throw HostError ("--program must be from 0 to " + juce::String (plugin.getNumPrograms() - 1)
                             + ", got " + juce::String (*options.program));

        plugin.setCurrentProgram (*options.program);
        settle (plugin);
    }

    const ParameterLookup lookup (plugin);

    for (const auto& setting : options.settings)
    {
        lookup.apply ({ setting });
        settle (plugin);
    }
}

juce::String describeAppliedSettings (juce::AudioPluginInstance& plugin, const Options& options)
{
    juce::String report;

    if (options.program)
        report << "program: " << plugin.getCurrentProgram() << " (" << plugin.getProgramName (plugin.getCurrentProgram()) << ")\n";

    const ParameterLookup lookup (plugin);

    for (const auto& setting : options.settings)
    {
        const auto& parameter = *lookup.find (setting.id);
        const auto value = parameter.getValue();
        report << "set:     " << setting.id << " = " << juce::String (value, 6) << " (" << parameter.getText (value, 64) << ")";

        if (value != setting.value)
            report << ", asked " << juce::String (setting.value, 6);

        report << "\n";
    }

    return report;
}

} // namespace orvane::host
