#pragma once

#include "processor/Preset.h"

namespace orvane
{

/** The editor's fixed geometry and what lies under a point of it. Coordinates are
    editor pixels, origin top left, y downwards. */
namespace EditorLayout
{
    constexpr int width = 478;
    constexpr int height = 582;

    /** Hover codes: 0..15 a module slot (band * 4 + slot), or with a chooser a chooser
        row (module type id 0..16); the negative codes name the other controls. */
    enum HoverCode : int
    {
        nothing = -1,
        crossoverKnob3 = -2, crossoverKnob2 = -3, crossoverKnob1 = -4,           // crossover n = code + 5
        gainKnob3 = -5, gainKnob2 = -6, gainKnob1 = -7, gainKnob0 = -8,         // band = code + 8
        wetKnob = -9,
        oversamplingSwitch = -10,
        abSwitch = -11,
        copyButton = -12,
        logo = -13,
        crossoverHandle2 = -14, crossoverHandle1 = -15, crossoverHandle0 = -16, // index k = code + 16
        bandRegion3 = -17, bandRegion2 = -18, bandRegion1 = -19, bandRegion0 = -20  // band = code + 20
    };

    constexpr bool isSlot (int code) noexcept              { return code >= 0 && code < numBands * numSlots; }
    constexpr bool isCrossoverKnob (int code) noexcept     { return code >= crossoverKnob1 && code <= crossoverKnob3; }
    constexpr bool isGainKnob (int code) noexcept          { return code >= gainKnob0 && code <= gainKnob3; }
    constexpr bool isCrossoverHandle (int code) noexcept   { return code >= crossoverHandle0 && code <= crossoverHandle2; }
    constexpr bool isBandRegion (int code) noexcept        { return code >= bandRegion0 && code <= bandRegion3; }

    /** What the hit-test depends on besides the point. */
    struct HitInputs
    {
        const float* chooserOpennessEased;   // [numBands]
        const float* crossovers;             // [numCrossovers], the clamped positions shown
        const int32_t* slotTypes;            // [16], the module type of each slot
    };

    struct HitResult
    {
        int hoverCode = nothing;
        int hoverChooser = -1;   // band whose open chooser is under the point, else -1
        int hoverButton = -1;    // 0 mute, 1 solo, 2 bypass inside a band region, else -1
        bool overDraggable = false;
    };

    /** The control under the point (x, y). */
    HitResult hitTest (float x, float y, const HitInputs& inputs) noexcept;

    /** How the mute, solo and bypass buttons of a strip region left..right are laid out:
        none when it is narrower than 17 px, a column at x0 up to 47 px, else a row from x0. */
    struct ButtonLayout
    {
        enum class Arrangement { none, column, row };
        Arrangement arrangement = Arrangement::none;
        int x0 = 0;
    };

    ButtonLayout bandButtonLayout (float left, float right) noexcept;

    /** The strip region of band b (0..3) between the crossover positions, in pixels:
        from 74 or the crossover before it to the crossover after it or 404. */
    void bandRegionBounds (int band, const float* crossovers, float& left, float& right) noexcept;

    /** Crossover index k (0..2) at value v kept 0.02 from its neighbours and within
        0.02..0.98; the upper limit wins when the neighbours leave less room. */
    float limitCrossover (int k, float v, const float* crossovers) noexcept;

    /** The pupil target of the eyes figure for the pointer at (x, y), and whether the
        pointer is on the figure; centreX is the figure's centre x (it slides with the
        Low chooser). */
    struct Gaze
    {
        float targetX, targetY;
        bool overEyes;
    };

    Gaze gazeAt (float x, float y, float centreX) noexcept;
}

} // namespace orvane
