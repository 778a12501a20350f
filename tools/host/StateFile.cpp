/*
 * Moves a plug-in's state between its binary blob and an XML file. Saving decodes the blob as JUCE
 * binary-wrapped XML and writes it atomically; loading parses the file, checks its root tag and
 * wraps the XML back into binary for setStateInformation.
 */
#include "StateFile.h"
#include "AtomicFileWriter.h"
#include "HostError.h"

namespace orvane::host
{

namespace
{
    const juce::Identifier stateTag { "VST3PluginState" };
}

void saveState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    // A blob not in JUCE's binary XML form yields null here, so no file is written.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

    if (xml == nullptr)
        throw HostError ("the plug-in gave a state in an unknown form");

    writeAtomically (file, [&] (const juce::File& temporary) { return xml->writeTo (temporary); });
}

void loadState (juce::AudioPluginInstance& plugin, const juce::File& file)
{
    if (! file.existsAsFile())
        throw HostError ("cannot read " + file.getFullPathName() + ": no such file");

    const auto xml = juce::parseXML (file);

    // Unrelated XML is refused by its root tag before any bytes reach the plug-in.
    if (xml == nullptr || ! xml->hasTagName (stateTag))
        throw HostError ("cannot read " + file.getFullPathName() + ": not a state written by save-state");

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

} // namespace orvane::host
