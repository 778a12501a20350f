#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Plays a loop through a plug-in on a thread of its own, over and over, one block
    per block length of real time, as a DAW's audio thread keeps a plug-in running
    while its editor is open. An empty loop plays silence; a mono loop feeds every
    input channel. Construction prepares the plug-in and starts the thread;
    destruction stops it and releases the plug-in's resources.
*/
class LoopPlayer : private juce::Thread
{
public:
    LoopPlayer (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                const juce::AudioBuffer<float>& loop = {});
    ~LoopPlayer() override;

    int getBlocksPlayed() const noexcept            { return blocksPlayed.load(); }

    /** False once the plug-in has answered with a NaN or an infinity. */
    bool hasOutputStayedFinite() const noexcept     { return outputStayedFinite.load(); }

private:
    void run() override;
    void fillFromLoop();

    juce::AudioPluginInstance& plugin;
    const juce::AudioBuffer<float> loop;
    const int blockMs;
    juce::AudioBuffer<float> block;
    int loopPosition = 0;
    std::atomic<int> blocksPlayed { 0 };
    std::atomic<bool> outputStayedFinite { true };
};

} // namespace orvane::host
