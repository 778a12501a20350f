#pragma once

#include "ProcessorTestAccess.h"
#include <gtest/gtest.h>

namespace orvane::test
{

/** A fresh processor, with helpers to set parameters the way a host does. */
class ProcessorFixture : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.parameters.getParameter (id);
        jassert (p != nullptr);
        return *p;
    }

    /** Sets a parameter by its plain value (a module type by its id). */
    void set (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float plain (const juce::String& id) { return processor.parameters.getRawParameterValue (id)->load(); }

    void prepare (double rate = 48000.0, int blockSize = 512, int channels = 2)
    {
        processor.setPlayConfigDetails (channels, channels, rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    /** Runs one block of the given buffer through the processor. */
    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    /** Runs numBlocks blocks of silence, e.g. to let ramps and fades settle. */
    void processSilence (int numBlocks, int blockSize = 512, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, blockSize);

        for (int i = 0; i < numBlocks; ++i)
        {
            buffer.clear();
            process (buffer);
        }
    }

    OrvaneAudioProcessor processor;
    ProcessorTestAccess engine { processor };
};

} // namespace orvane::test
