#include "PluginEditor.h"

namespace orvane
{

OrvaneAudioProcessorEditor::OrvaneAudioProcessorEditor (OrvaneAudioProcessor& p, Preset currentProgram)
    : AudioProcessorEditor (p), processor (p), program (std::move (currentProgram))
{
    setSize (width, height);
    processor.editorOpen = true;
}

OrvaneAudioProcessorEditor::~OrvaneAudioProcessorEditor()
{
    processor.editorOpen = false;
}

void OrvaneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (20.0f);
    g.drawFittedText ("Orvane", getLocalBounds(), juce::Justification::centred, 1);
}

} // namespace orvane
