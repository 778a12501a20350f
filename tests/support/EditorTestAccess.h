/*
 * Lets a test reach inside a live editor, reading and overwriting its fields and calling its
 * internal methods directly. It holds only a reference, so it must not outlive the editor it
 * wraps. A test usually stops the editor's timer and then calls tick, so animation and hover state
 * change only when the test advances it. The shader and texture calls pass straight through and
 * need the render thread with the editor's context current.
 */
#pragma once

#include "editor/PluginEditor.h"

namespace orvane
{

/** Lets the tests drive the editor's state directly: its view, hover, drag and
    animation members, its timer tick and its platform calls. */
class EditorTestAccess
{
public:
    // Keeps a reference to the editor without taking ownership.
    explicit EditorTestAccess (OrvaneAudioProcessorEditor& e) : editor (e) {}

   // Each accessor has the same name as the field it returns, and auto& makes it return a
   // reference to that field. An assignment through an accessor therefore changes the editor
   // itself, as in lidClosure() = 1.
   #define ORVANE_EDITOR_MEMBER(name) auto& name() { return editor.name; }
    ORVANE_EDITOR_MEMBER (pupilTarget)
    ORVANE_EDITOR_MEMBER (pupilPosition)
    ORVANE_EDITOR_MEMBER (lidClosure)
    ORVANE_EDITOR_MEMBER (lidClosing)
    ORVANE_EDITOR_MEMBER (gazeCooldown)
    ORVANE_EDITOR_MEMBER (idleCountdown)
    ORVANE_EDITOR_MEMBER (eyesPoked)
    ORVANE_EDITOR_MEMBER (blinkCountdown)
    ORVANE_EDITOR_MEMBER (mouseX)
    ORVANE_EDITOR_MEMBER (mouseY)
    ORVANE_EDITOR_MEMBER (mouseOutside)
    ORVANE_EDITOR_MEMBER (wasMouseOutside)
    ORVANE_EDITOR_MEMBER (overEyes)
    ORVANE_EDITOR_MEMBER (overDraggable)
    ORVANE_EDITOR_MEMBER (hoverCode)
    ORVANE_EDITOR_MEMBER (hoverChooser)
    ORVANE_EDITOR_MEMBER (hoverButton)
    ORVANE_EDITOR_MEMBER (mouseIsDown)
    ORVANE_EDITOR_MEMBER (abSwitch)
    ORVANE_EDITOR_MEMBER (oversamplingSwitch)
    ORVANE_EDITOR_MEMBER (moduleTypeInfos)
    ORVANE_EDITOR_MEMBER (pressedCode)
    ORVANE_EDITOR_MEMBER (dragStartValue)
    ORVANE_EDITOR_MEMBER (fineDrag)
    ORVANE_EDITOR_MEMBER (dragOffset)
    ORVANE_EDITOR_MEMBER (dragStartScreenPosition)
    ORVANE_EDITOR_MEMBER (logoAnimation)
    ORVANE_EDITOR_MEMBER (meterFillVertices)
    ORVANE_EDITOR_MEMBER (meterVertices)
    ORVANE_EDITOR_MEMBER (ticksSinceSpectrum)
    ORVANE_EDITOR_MEMBER (bandViews)
    ORVANE_EDITOR_MEMBER (bandMuteSwitches)
    ORVANE_EDITOR_MEMBER (bandAudible)
    ORVANE_EDITOR_MEMBER (bandProcessed)
    ORVANE_EDITOR_MEMBER (bandAudibleEased)
    ORVANE_EDITOR_MEMBER (bandProcessedEased)
    ORVANE_EDITOR_MEMBER (scrollPhase)
    ORVANE_EDITOR_MEMBER (verticalOffset)
    ORVANE_EDITOR_MEMBER (displayScale)
    ORVANE_EDITOR_MEMBER (chooserOpenness)
    ORVANE_EDITOR_MEMBER (chooserOpennessEased)
    ORVANE_EDITOR_MEMBER (chooserOpen)
    ORVANE_EDITOR_MEMBER (chooserSlot)
    ORVANE_EDITOR_MEMBER (presetViews)
    ORVANE_EDITOR_MEMBER (presetFade)
    ORVANE_EDITOR_MEMBER (presetFadeEased)
    ORVANE_EDITOR_MEMBER (shownCrossovers)
    ORVANE_EDITOR_MEMBER (rawCrossovers)
    ORVANE_EDITOR_MEMBER (random)
    ORVANE_EDITOR_MEMBER (pendingViewChanges)
    ORVANE_EDITOR_MEMBER (pressedChooser)
    ORVANE_EDITOR_MEMBER (pressedButton)
    ORVANE_EDITOR_MEMBER (pressedDraggable)
    ORVANE_EDITOR_MEMBER (gestureParameter)
    ORVANE_EDITOR_MEMBER (openGLContext)
    ORVANE_EDITOR_MEMBER (reportShaderError)
    ORVANE_EDITOR_MEMBER (frameFinished)
   #undef ORVANE_EDITOR_MEMBER

    PresetView& currentView()                   { return editor.currentView(); }
    PresetView& fadeFromView()                  { return editor.fadeFromView(); }

    // Calls timerCallback directly on the calling thread, one after another. For example, tick (3)
    // runs three callbacks at once, and a count of 0 or less runs none.
    void tick (int numTicks = 1)                { for (int i = 0; i < numTicks; ++i) editor.timerCallback(); }
    // Once the editor's own timer is stopped, tick is the only thing that runs timerCallback, so
    // state cannot move between a test's steps.
    void stopTimer()                            { editor.stopTimer(); }
    void updateHover (float x, float y)         { editor.updateHover (x, y); }
    // The editor takes ownership of p.
    void setPlatform (std::unique_ptr<EditorPlatform> p) { editor.platform = std::move (p); }

    /** Render thread only, with the editor's context current. */
    void compileShaderProgram (std::unique_ptr<juce::OpenGLShaderProgram>& program, const juce::String& vertex, const juce::String& fragment)
    {
        editor.compileShaderProgram (program, vertex, fragment);
    }

    /** Render thread only, with the editor's context current. */
    void loadTexture (juce::OpenGLTexture& texture, const void* pngData, int pngSize, const char* name)
    {
        // The bytes, their size and the name are passed on unchanged.
        editor.loadTexture (texture, pngData, pngSize, name);
    }

    // Public, so a test can also call the editor's own public methods.
    OrvaneAudioProcessorEditor& editor;
};

} // namespace orvane
