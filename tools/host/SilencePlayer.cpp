/*
 * Keeps a plug-in processing silence on a background thread, one processBlock per block length of
 * wall-clock time, counting blocks and flagging non-finite output in atomics the message thread
 * can read. The constructor prepares the plug-in before starting the thread, and the destructor
 * stops the thread before releasing resources.
 */
#include "SilencePlayer.h"

#include <cmath>

namespace orvane::host
{

SilencePlayer::SilencePlayer (juce::AudioPluginInstance& p, double sampleRate, int blockSize)
    : juce::Thread ("silent playback"),
      plugin (p),
      blockMs (juce::jmax (1, juce::roundToInt (1000.0 * blockSize / sampleRate))),
      block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize)
{
    plugin.setPlayConfigDetails (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(),
                                 sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    startThread (juce::Thread::Priority::high);
}

SilencePlayer::~SilencePlayer()
{
    stopThread (5000);
    plugin.releaseResources();
}

void SilencePlayer::run()
{
    juce::MidiBuffer midi;

    while (! threadShouldExit())
    {
        block.clear();
        plugin.processBlock (block, midi);

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (ch, i)))
                    outputStayedFinite = false;

        ++blocksPlayed;
        wait (blockMs);
    }
}

} // namespace orvane::host
