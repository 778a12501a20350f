/*
 * Scans a VST3 bundle directory and creates an instance of the first plug-in type found in it.
 */
#include "PluginLoader.h"
#include "HostError.h"

namespace orvane::host
{

LoadedPlugin loadVST3 (const juce::File& bundle, double sampleRate, int blockSize)
{
    // VST3 bundles are directories; the scanner finds nothing when given the
    // shared object inside.
    if (! bundle.isDirectory())
        throw HostError ("no VST3 bundle at " + bundle.getFullPathName());

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
        throw HostError ("no VST3 plug-in found in " + bundle.getFullPathName());

    juce::String error;
    // Only the first type found is created; any others in the bundle are ignored.
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

    if (instance == nullptr)
        throw HostError ("could not create " + types[0]->name + ": " + error);

    // The caller gets the description together with sole ownership of the instance.
    return { *types[0], std::move (instance) };
}

} // namespace orvane::host
