#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** Plays silence through a plug-in on a thread of its own, one block per block
    length of real time, as a DAW's audio thread keeps a plug-in running while its
    editor is open. Construction prepares the plug-in and starts the thread;
    destruction stops it and releases the plug-in's resources.
*/
class SilencePlayer : private juce::Thread
{
public:
    SilencePlayer (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);
    ~SilencePlayer() override;

    int getBlocksPlayed() const noexcept            { return blocksPlayed.load(); }

    /** False once the plug-in has answered silence with a NaN or an infinity. */
    bool hasOutputStayedFinite() const noexcept     { return outputStayedFinite.load(); }

private:
    void run() override;

    juce::AudioPluginInstance& plugin;
    const int blockMs;
    juce::AudioBuffer<float> block;
    std::atomic<int> blocksPlayed { 0 };
    std::atomic<bool> outputStayedFinite { true };
};

} // namespace orvane::host
