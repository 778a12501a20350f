/*
 * Tracks the pointer. mouseMove and mouseExit record the position and whether it is outside.
 * updateHover turns a point into the eyes' gaze and the hover fields, using EditorLayout::gazeAt
 * and hitTest. The animation timer also calls updateHover while a chooser slides, and
 * wasMouseOutside tells a re-entry apart from a move.
 */
#include "PluginEditor.h"

namespace orvane
{

void OrvaneAudioProcessorEditor::updateHover (float x, float y)
{
    if (mouseOutside)
    {
        overEyes = false;
        eyesPoked = false;
    }
    else
    {
        // The eyes figure slides left with the Low chooser: its centre x is 42 when closed and -72
        // when fully open.
        const auto gaze = EditorLayout::gazeAt (x, y, 42.0f - 114.0f * chooserOpennessEased[0]);
        overEyes = gaze.overEyes;
        // A poke ends once the pointer leaves the figure.
        eyesPoked = eyesPoked && overEyes;
        pupilTarget[0] = gaze.targetX;
        pupilTarget[1] = gaze.targetY;

        // A large jump of the gaze makes the eyes blink, unless they did so just now;
        // coming back into the window they open instead.
        if (std::abs (pupilTarget[0] - pupilPosition[0]) + std::abs (pupilTarget[1] - pupilPosition[1]) > 14.0f
            && gazeCooldown <= 0)
        {
            // Just after re-entry, wasMouseOutside is still true, so this opens the eyes instead
            // of blinking them.
            lidClosing = ! wasMouseOutside;
            gazeCooldown = (int32_t) std::floor (100.0f * random.nextFloat());
            idleCountdown = (int32_t) (450.0f * random.nextFloat() + 150.0f);
        }
    }

    wasMouseOutside = mouseOutside;

    // The slot types are copied into a plain array for hitTest.
    int32_t slotTypes[numBands * numSlots];

    for (int i = 0; i < numBands * numSlots; ++i)
        slotTypes[i] = currentView().modules[i].moduleType;

    const auto hit = EditorLayout::hitTest (x, y, { chooserOpennessEased, currentView().crossovers, slotTypes });
    hoverCode = hit.hoverCode;
    hoverChooser = hit.hoverChooser;
    hoverButton = hit.hoverButton;
    overDraggable = hit.overDraggable;
}

void OrvaneAudioProcessorEditor::mouseMove (const juce::MouseEvent& event)
{
    const auto previousCode = hoverCode;
    mouseOutside = false;
    mouseX = event.x;
    mouseY = event.y;

    updateHover ((float) event.x, (float) event.y);

    // The logo animation restarts only on entering the logo, and only once its last run has
    // settled.
    if (hoverCode == EditorLayout::logo && previousCode != EditorLayout::logo && logoAnimation <= logoRestLimit)
        logoAnimation = logoRestart;
}

void OrvaneAudioProcessorEditor::mouseExit (const juce::MouseEvent&)
{
    mouseOutside = true;
    wasMouseOutside = true;
    // This can shorten the wait before the idle eyes next look around, never lengthen it.
    idleCountdown = std::min (idleCountdown, (int32_t) (200.0f * random.nextFloat() + 100.0f));
    overEyes = false;
    overDraggable = false;
    eyesPoked = false;
    hoverChooser = -1;
    hoverButton = -1;
    hoverCode = EditorLayout::nothing;
}

} // namespace orvane
