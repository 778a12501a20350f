#pragma once

#include "../processor/PluginProcessor.h"

namespace orvane
{

/** The plug-in's window: a fixed 478 x 582 view of the processor. */
class OrvaneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int width = 478;
    static constexpr int height = 582;

    OrvaneAudioProcessorEditor (OrvaneAudioProcessor& processor, Preset currentProgram);
    ~OrvaneAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    OrvaneAudioProcessor& processor;
    Preset program;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvaneAudioProcessorEditor)
};

} // namespace orvane
