/*
 * Holds the editor the plug-in creates as the window's only child, and resizes the window to the
 * editor's bottom-right corner whenever the editor's bounds change.
 */
#include "EditorWindow.h"
#include "HostError.h"

namespace orvane::host
{

EditorWindow::EditorWindow (juce::AudioPluginInstance& plugin)
    : editor (plugin.createEditorIfNeeded())
{
    if (editor == nullptr)
        throw HostError (plugin.getName() + " has no editor");

    setName (plugin.getName());
    setOpaque (true);
    addAndMakeVisible (*editor);
    // The window starts at the screen origin, exactly the editor's size.
    setBounds (editor->getBounds().withPosition (0, 0));
    addToDesktop (0);
    setVisible (true);
}

juce::Rectangle<int> EditorWindow::getEditorAreaInPixels() const
{
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
    // Logical bounds times the display scale, rounded outward, e.g. 400 by 300 at scale 1.5 gives
    // 600 by 450.
    return (editor->getBounds().toFloat() * scale).getSmallestIntegerContainer();
}

void EditorWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void EditorWindow::childBoundsChanged (juce::Component* child)
{
    // Lets the window follow an editor that resizes itself.
    if (child == editor.get())
        setSize (editor->getRight(), editor->getBottom());
}

} // namespace orvane::host
