#include "Renderer.h"
#include "HostError.h"
#include "LatencyReport.h"

namespace orvane::host
{

RenderResult render (juce::AudioPluginInstance& plugin, const Audio& input, int blockSize)
{
    const auto numIn = plugin.getTotalNumInputChannels();
    const auto numOut = plugin.getTotalNumOutputChannels();
    const auto inputLength = input.samples.getNumSamples();

    if (numOut < 1)
        throw HostError ("the plug-in has no audio output");

    plugin.setPlayConfigDetails (numIn, numOut, input.sampleRate, blockSize);
    plugin.prepareToPlay (input.sampleRate, blockSize);

    juce::AudioBuffer<float> block (juce::jmax (numIn, numOut), blockSize);
    juce::AudioBuffer<float> raw (numOut, inputLength + blockSize);
    juce::MidiBuffer midi;

    double processingMs = 0.0;
    int position = 0;

    // The plug-in may first report its latency once it has processed audio, so the
    // tail is sized as the render goes: it continues until latency samples past the input.
    while (position < inputLength + plugin.getLatencySamples())
    {
        const auto length = juce::jmin (blockSize, inputLength + plugin.getLatencySamples() - position);
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), block.getNumChannels(), length);
        view.clear();

        // A mono input feeds every input channel; past its end the plug-in hears silence.
        if (position < inputLength)
            for (int ch = 0; ch < numIn; ++ch)
                view.copyFrom (ch, 0, input.samples, ch % input.samples.getNumChannels(), position,
                               juce::jmin (length, inputLength - position));

        const auto blockStart = juce::Time::getMillisecondCounterHiRes();
        plugin.processBlock (view, midi);
        processingMs += juce::Time::getMillisecondCounterHiRes() - blockStart;

        if (position + length > raw.getNumSamples())
            raw.setSize (numOut, position + length + blockSize, true);

        for (int ch = 0; ch < numOut; ++ch)
            raw.copyFrom (ch, position, view, ch, 0, length);

        if (position == 0)
            awaitLatencyReport (plugin);

        position += length;
    }

    RenderResult result;
    result.secondsTaken = processingMs / 1000.0;
    result.latencySamples = plugin.getLatencySamples();
    plugin.releaseResources();

    // Output sample n + latency belongs to input sample n.
    result.output.samples.setSize (numOut, inputLength);

    for (int ch = 0; ch < numOut; ++ch)
        result.output.samples.copyFrom (ch, 0, raw, ch, result.latencySamples, inputLength);

    result.output.sampleRate = input.sampleRate;
    return result;
}

} // namespace orvane::host
