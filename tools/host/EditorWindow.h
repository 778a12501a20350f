#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane::host
{

/** A hosted plug-in's editor in a borderless window of its own on the desktop, as a
    DAW shows it: the plug-in creates it (createEditorIfNeeded) and decides its size,
    which the window follows. The editor is destroyed before the window. Message
    thread only; the window needs an X display.
*/
class EditorWindow : public juce::Component
{
public:
    /** Opens the window at the top left of the screen; throws HostError when the
        plug-in has no editor.
    */
    explicit EditorWindow (juce::AudioPluginInstance& plugin);

    juce::AudioProcessorEditor& getEditor() const noexcept  { return *editor; }

    /** Where the editor lies in the native window, in the window's own pixels. */
    juce::Rectangle<int> getEditorAreaInPixels() const;

    void paint (juce::Graphics&) override;

private:
    void childBoundsChanged (juce::Component*) override;

    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};

} // namespace orvane::host
