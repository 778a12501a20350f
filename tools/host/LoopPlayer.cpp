/*
 * Drives the plug-in from a worker thread. The constructor prepares the plug-in, then starts the
 * thread. Each round fills a block, processes it, scans the output and counts it. The destructor
 * stops the thread before releasing the plug-in.
 */
#include "LoopPlayer.h"

#include <cmath>

namespace orvane::host
{

LoopPlayer::LoopPlayer (juce::AudioPluginInstance& p, double sampleRate, int blockSize,
                        const juce::AudioBuffer<float>& loopToPlay)
    : juce::Thread ("loop playback"),
      plugin (p),
      loop (loopToPlay),
      blockMs (juce::jmax (1, juce::roundToInt (1000.0 * blockSize / sampleRate))),
      block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize)
{
    plugin.setPlayConfigDetails (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(),
                                 sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
    // Started last, so the plug-in is prepared before the first processBlock.
    startThread (juce::Thread::Priority::high);
}

LoopPlayer::~LoopPlayer()
{
    // Stopping comes first, so processBlock is no longer running when releaseResources is called.
    stopThread (5000);
    plugin.releaseResources();
}

void LoopPlayer::fillFromLoop()
{
    const auto loopLength = loop.getNumSamples();

    // The block may span the loop's end, and a loop shorter than a block wraps
    // more than once.
    for (int done = 0; done < block.getNumSamples();)
    {
        // For example, with a 1000-sample loop at position 900 and a 512-sample block, 100 samples
        // come from the end, then 412 from the start, leaving the position at 412.
        const auto length = juce::jmin (block.getNumSamples() - done, loopLength - loopPosition);

        for (int ch = 0; ch < plugin.getTotalNumInputChannels(); ++ch)
            block.copyFrom (ch, done, loop, ch % loop.getNumChannels(), loopPosition, length);

        done += length;
        loopPosition = (loopPosition + length) % loopLength;
    }
}

void LoopPlayer::run()
{
    juce::MidiBuffer midi;

    while (! threadShouldExit())
    {
        block.clear();

        if (loop.getNumSamples() > 0)
            fillFromLoop();

        plugin.processBlock (block, midi);

        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (ch, i)))
                    outputStayedFinite = false;

        ++blocksPlayed;
        // Sleeps about one block length, so blocks pass at roughly real-time pace.
        wait (blockMs);
    }
}

} // namespace orvane::host
