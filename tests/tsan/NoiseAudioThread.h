#pragma once

#include "processor/PluginProcessor.h"

#include <atomic>
#include <thread>

namespace orvane
{

/** A host's audio thread: prepares the processor for stereo 48 kHz blocks of 256 and
    runs blocks of noise through it until stopped. With an editor open the blocks also
    feed its analyser. */
class NoiseAudioThread
{
public:
    NoiseAudioThread (OrvaneAudioProcessor& p, int seed) : processor (p)
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);

        thread = std::thread ([this, seed]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (seed);

            while (running)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);

                processor.processBlock (buffer, midi);
                ++blocks;
            }
        });
    }

    ~NoiseAudioThread()     { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    static constexpr int blockSize = 256;

    OrvaneAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

} // namespace orvane
