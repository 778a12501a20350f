/*
 * Implements the save-state and load-state commands, each loading the VST3 at the default sample
 * rate. Saving applies the --set values through ParameterLookup first, then writes the state;
 * loading restores the file and prints the current program and the parameter report.
 */
#include "Commands.h"
#include "ParameterReport.h"
#include "PluginLoader.h"
#include "StateFile.h"

#include <iostream>

namespace orvane::host
{

void runSaveState (const Options& options)
{
    auto loaded = loadVST3 (options.bundle, defaultSampleRate, options.blockSize);
    ParameterLookup (*loaded.instance).apply (options.settings);

    saveState (*loaded.instance, options.output);
    std::cout << "saved the state of " << loaded.description.name << " to " << options.output.getFullPathName() << "\n";
}

void runLoadState (const Options& options)
{
    auto loaded = loadVST3 (options.bundle, defaultSampleRate, options.blockSize);
    auto& plugin = *loaded.instance;

    loadState (plugin, options.output);
    std::cout << "restored " << options.output.getFullPathName() << " into " << loaded.description.name << "\n"
              << "current program: " << plugin.getCurrentProgram() << " (" << plugin.getProgramName (plugin.getCurrentProgram()) << ")\n\n"
              << describeParameters (plugin, ParameterLookup (plugin));

    // A default File means no second path was given, so the restored state is not written out
    // again.
    if (options.saveAs != juce::File())
    {
        saveState (plugin, options.saveAs);
        std::cout << "\nsaved the state again to " << options.saveAs.getFullPathName() << "\n";
    }
}

} // namespace orvane::host
