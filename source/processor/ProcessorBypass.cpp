#include "PluginProcessor.h"
#include "dsp/NonFinite.h"

namespace orvane
{

void OrvaneAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto channels = buffer.getNumChannels();

    if (channels > 0 && buffer.getNumSamples() > 0 && dspPrepared.load() && preparedChannels == channels)
    {
        // Parameter changes keep flowing while bypassed, so that the delay below
        // always matches the latency the host has been told.
        takeHandOver();
        replaceNonFiniteWithSilence (buffer);

        // The host compensates for the latency it was told, so the bypassed signal
        // must come out just as late as the processed one would.
        dryDelay.process (buffer, dspOversampled ? oversamplingLatency.load() : 0);
    }

    hostNotifier.announceProcessedChanges();
}

} // namespace orvane
