#include "EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace orvane::EditorLayout
{

namespace
{
    // The band area is open on all four sides: four columns of 114 px, each with four
    // 78-px module slots above a row of knob discs.
    constexpr float bandLeft = 11.0f;
    constexpr float bandTop = 86.0f;
    constexpr float bandRight = 467.0f;
    constexpr float bandBottom = 475.0f;
    constexpr float columnWidth = 114.0f;
    constexpr float slotTop = 106.0f;
    constexpr float slotHeight = 78.0f;
    constexpr float knobRowTop = 418.0f;
    constexpr float knobCentreY = 454.0f;
    constexpr float knobRadiusSquared = 324.0f;
    constexpr float crossoverKnobOffset = 31.0f;   // from the column's left edge
    constexpr float gainKnobOffset = 83.0f;
    constexpr double draggableFrom = 0.3;          // fraction across a slot where its value area starts

    // The chooser's 17 rows share the band area's 389 px; the factor is 17 / 389 in float.
    constexpr float chooserRowsPerPixel = 0.0437018f;

    // The crossover strip, bounds inclusive; the axis 0..1 maps onto x 74..404.
    constexpr float stripLeft = 74.0f;
    constexpr float stripRight = 404.0f;
    constexpr float stripTop = 23.0f;
    constexpr float stripBottom = 75.0f;
    constexpr float stripWidth = 330.0f;
    constexpr float handleHalfWidth = 3.0f;

    // Band buttons: 15-px steps; a column's hit boxes are 16 px tall, so where two
    // touch the upper button wins.
    constexpr int buttonStep = 15;
    constexpr int buttonTop = 24;
    constexpr int buttonBottom = 39;
    constexpr float minWidthForButtons = 17.0f;
    constexpr float maxWidthForColumn = 47.0f;

    constexpr float wetCentreX = 450.0f;
    constexpr float wetCentreY = 514.0f;
    constexpr float wetRadiusSquared = 484.0f;

    struct Rectangle
    {
        float left, top, right, bottom;   // inclusive
        HoverCode code;
    };

    constexpr Rectangle bottomRectangles[] {
        { 351.0f, 525.0f, 380.0f, 536.0f, oversamplingSwitch },
        { 251.0f, 509.0f, 262.0f, 520.0f, abSwitch },
        { 207.0f, 509.0f, 236.0f, 520.0f, copyButton },
        {   3.0f, 514.0f, 149.0f, 558.0f, logo }
    };

    float handleX (float crossover) noexcept
    {
        return stripLeft + stripWidth * crossover;
    }

    bool inDisc (float centreX, float centreY, float radiusSquared, float x, float y) noexcept
    {
        const auto dx = centreX - x;
        const auto dy = centreY - y;
        return dx * dx + dy * dy <= radiusSquared;
    }

    void hitBandArea (float x, float y, const HitInputs& inputs, HitResult& hit) noexcept
    {
        const auto u = (x - bandLeft) / columnWidth;
        const auto column = (int) std::floor (u);
        const auto across = std::fmod ((double) u, 1.0);

        // An open chooser slides in from the column's right edge and covers whatever lies below.
        if (across > 1.0f - inputs.chooserOpennessEased[column])
        {
            hit.hoverChooser = column;
            hit.hoverCode = (int) std::floor ((y - bandTop) * chooserRowsPerPixel);
            return;
        }

        if (y >= knobRowTop)
        {
            for (int band = 0; band < numBands; ++band)
            {
                const auto columnLeft = bandLeft + columnWidth * (float) band;

                if (band > 0 && inDisc (columnLeft + crossoverKnobOffset, knobCentreY, knobRadiusSquared, x, y))
                {
                    hit.hoverCode = crossoverKnob1 + band - 1;
                    hit.overDraggable = true;
                    return;
                }

                if (inDisc (columnLeft + gainKnobOffset, knobCentreY, knobRadiusSquared, x, y))
                {
                    hit.hoverCode = gainKnob0 + band;
                    hit.overDraggable = true;
                    return;
                }
            }

            return;
        }

        if (y > slotTop)
        {
            const auto slot = (int) std::floor ((y - slotTop) / slotHeight) + numSlots * column;
            hit.hoverCode = slot;

            // The left part of a slot is for choosing its type; only a slot holding a module has a value to drag.
            hit.overDraggable = inputs.slotTypes[slot] != 0 && across > draggableFrom;
        }
    }

    int buttonAt (float x, float y, float left, float right) noexcept
    {
        const auto layout = bandButtonLayout (left, right);

        if (layout.arrangement == ButtonLayout::Arrangement::column)
        {
            if (x < (float) layout.x0 || x > std::roundf (left + 17.5f))
                return -1;

            for (int k = 0; k < 3; ++k)
                if (y >= (float) (buttonTop + buttonStep * k) && y <= (float) (buttonBottom + buttonStep * k))
                    return k;
        }
        else if (layout.arrangement == ButtonLayout::Arrangement::row)
        {
            if (y < (float) buttonTop || y > (float) buttonBottom)
                return -1;

            for (int k = 0; k < 3; ++k)
                if (x >= (float) (layout.x0 + buttonStep * k) && x <= (float) (layout.x0 + buttonStep * (k + 1)))
                    return k;
        }

        return -1;
    }

    void hitStrip (float x, float y, const float* crossovers, HitResult& hit) noexcept
    {
        // Handles first: a handle is easier to grab than the region around it.
        for (int k = 0; k < numCrossovers; ++k)
        {
            const auto h = handleX (crossovers[k]);

            if (x >= h - handleHalfWidth && x <= h + handleHalfWidth)
            {
                hit.hoverCode = crossoverHandle0 + k;
                hit.overDraggable = true;
                return;
            }
        }

        if (x < stripLeft || x > stripRight)
            return;

        int band = numBands - 1;

        for (int k = 0; k < numCrossovers; ++k)
        {
            if (x < handleX (crossovers[k]))
            {
                band = k;
                break;
            }
        }

        hit.hoverCode = bandRegion0 + band;

        float left, right;
        bandRegionBounds (band, crossovers, left, right);
        hit.hoverButton = buttonAt (x, y, left, right);
    }

    void hitBottom (float x, float y, HitResult& hit) noexcept
    {
        if (inDisc (wetCentreX, wetCentreY, wetRadiusSquared, x, y))
        {
            hit.hoverCode = wetKnob;
            hit.overDraggable = true;
            return;
        }

        for (const auto& r : bottomRectangles)
        {
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            {
                hit.hoverCode = r.code;
                return;
            }
        }
    }
}

HitResult hitTest (float x, float y, const HitInputs& inputs) noexcept
{
    HitResult hit;

    if (x > bandLeft && y > bandTop && x < bandRight && y < bandBottom)
        hitBandArea (x, y, inputs, hit);
    else if (y >= stripTop && y <= stripBottom)
        hitStrip (x, y, inputs.crossovers, hit);
    else
        hitBottom (x, y, hit);

    return hit;
}

ButtonLayout bandButtonLayout (float left, float right) noexcept
{
    const auto w = right - left;

    if (w < minWidthForButtons)
        return {};

    if (w <= maxWidthForColumn)
        return { ButtonLayout::Arrangement::column, (int) std::roundf (left + 2.5f) };

    return { ButtonLayout::Arrangement::row, (int) std::roundf (w * 0.5f + left - 22.5f) };
}

void bandRegionBounds (int band, const float* crossovers, float& left, float& right) noexcept
{
    left = band == 0 ? stripLeft : handleX (crossovers[band - 1]);
    right = band == numBands - 1 ? stripRight : handleX (crossovers[band]);
}

float limitCrossover (int k, float v, const float* crossovers) noexcept
{
    constexpr float minGap = 0.02f;
    constexpr float lowest = 0.02f;
    constexpr float highest = 0.98f;
    const auto lo = k > 0 ? crossovers[k - 1] + minGap : lowest;
    const auto hi = k < numCrossovers - 1 ? crossovers[k + 1] - minGap : highest;

    // Applied in this order so that the upper limit wins when the neighbours are too close.
    return std::min (std::max (v, lo), hi);
}

Gaze gazeAt (float x, float y, float centreX) noexcept
{
    constexpr float centreY = 454.0f;
    const auto dx = x - centreX;
    const auto angle = std::atan2 (dx, centreY - y);

    // Squared distance in units of 5 px: the pointer is on the figure within about
    // 18 px of its centre, and the pupils reach their full 8-px swing at about 14 px.
    const auto sy = (y - centreY) * 0.2f;
    const auto sx = dx * 0.2f;
    const auto c = sy * sy + sx * sx;
    const auto m = std::min (c, 8.0f);

    return { std::sin (angle) * m - 6.0f, std::cos (angle) * m + 59.0f, c <= 13.0f };
}

} // namespace orvane::EditorLayout
