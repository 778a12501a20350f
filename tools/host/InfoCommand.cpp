/*
 * Loads the plug-in at the default rate and the requested block size, then prints its description,
 * buses, latency, tail, parameter table and program list to stdout. Latency is measured only after
 * preparing the plug-in, processing one block of silence and waiting briefly for a latency report.
 * The plug-in is released again before the parameters and programs are printed.
 */
#include "Commands.h"
#include "LatencyReport.h"
#include "ParameterReport.h"
#include "PluginLoader.h"

#include <iostream>

namespace orvane::host
{

namespace
{
    // Lists each bus as its quoted name, layout description and channel count, adding ", disabled"
    // for a disabled bus, or returns "none" when that side has no buses.
    juce::String describeBuses (juce::AudioProcessor& processor, bool isInput)
    {
        juce::StringArray buses;

        for (int i = 0; i < processor.getBusCount (isInput); ++i)
        {
            const auto* bus = processor.getBus (isInput, i);
            const auto layout = bus->getCurrentLayout();
            buses.add ("\"" + bus->getName() + "\" " + layout.getDescription()
                       + " (" + juce::String (layout.size()) + " ch" + (bus->isEnabled() ? "" : ", disabled") + ")");
        }

        return buses.isEmpty() ? "none" : buses.joinIntoString (", ");
    }

    /** Many plug-ins settle their latency only once audio runs, so ask after one block. */
    int latencyAfterOneBlock (juce::AudioPluginInstance& plugin, int blockSize)
    {
        // Channel counts and rate are set before prepareToPlay so the plug-in prepares for the
        // layout the block will have.
        plugin.setPlayConfigDetails (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(),
                                     defaultSampleRate, blockSize);
        plugin.prepareToPlay (defaultSampleRate, blockSize);

        // The buffer is as wide as the larger side, since processBlock reads inputs and writes
        // outputs in the same buffer.
        juce::AudioBuffer<float> silence (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), blockSize);
        silence.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (silence, midi);

        // The wait compares against the latency reported after this block.
        const auto latency = awaitLatencyReport (plugin);
        // Leaves the plug-in unprepared again once it has been measured.
        plugin.releaseResources();
        return latency;
    }
}

void runInfo (const Options& options)
{
    auto loaded = loadVST3 (options.bundle, defaultSampleRate, options.blockSize);
    auto& plugin = *loaded.instance;
    const auto& d = loaded.description;
    const ParameterLookup lookup (plugin);

    std::cout << "name:     " << d.name << "\n"
              << "vendor:   " << d.manufacturerName << "\n"
              << "version:  " << d.version << "\n"
              << "category: " << d.category << "\n"
              << "format:   " << d.pluginFormatName << ", " << d.fileOrIdentifier << "\n"
              << "inputs:   " << describeBuses (plugin, true) << "\n"
              << "outputs:  " << describeBuses (plugin, false) << "\n"
              << "latency:  " << latencyAfterOneBlock (plugin, options.blockSize) << " samples (after one block of "
              << options.blockSize << " at " << defaultSampleRate << " Hz)\n"
              << "tail:     " << plugin.getTailLengthSeconds() << " s\n\n"
              << describeParameters (plugin, lookup) << "\n"
              << "programs (" << plugin.getNumPrograms() << "), current " << plugin.getCurrentProgram() << ":\n";

    // Program indices are right-aligned in seven columns, matching the index column of the
    // parameter table.
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        std::cout << juce::String (i).paddedLeft (' ', 7) << "  " << plugin.getProgramName (i) << "\n";
}

} // namespace orvane::host
