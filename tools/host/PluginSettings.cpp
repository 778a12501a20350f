#include "PluginSettings.h"
#include "HostError.h"
#include "ParameterLookup.h"
#include "StateFile.h"

namespace orvane::host
{

void applySettings (juce::AudioPluginInstance& plugin, const Options& options)
{
    if (options.stateToLoad != juce::File())
        loadState (plugin, options.stateToLoad);

    if (options.program)
    {
        if (*options.program >= plugin.getNumPrograms())
            throw HostError ("--program must be from 0 to " + juce::String (plugin.getNumPrograms() - 1)
                             + ", got " + juce::String (*options.program));

        plugin.setCurrentProgram (*options.program);
    }

    ParameterLookup (plugin).apply (options.settings);
}

} // namespace orvane::host
