#pragma once

#include "processor/ModuleType.h"

#include <vector>

namespace orvane
{

/** One small animated sprite drawn on a module slot. Its two eased values (kept in
    the slot's ModuleView) turn it and move it along an orbit around its resting place. */
struct ModuleElement
{
    int32_t spriteIndex;        // 192-px cell of base.png, six to a column, numbered column by column
    float rotationScale;        // turn = (0.5 - first value) * 2 pi * rotationScale
    float rotationSmoothing;    // per-tick smoothing of the first value (0 follows at once)
    float orbitRadius;          // pixels between the sprite and its resting place
    float orbitSmoothing;       // per-tick smoothing of the second value
    float orbitAngleScale;      // orbit angle = (second value - 0.5) * 2 pi * orbitAngleScale
};

/** How the editor shows one module type: name, colours (RGB, 0 to 1), hover
    highlight, the amount a newly chosen slot gets, the optional mask face and the sprites. */
struct ModuleTypeInfo
{
    juce::String name;
    std::vector<ModuleElement> elements;
    float bgColour[3] { 0.0f, 0.0f, 0.0f };
    float textColour[3] { 0.0f, 0.0f, 0.0f };
    float knobColour[3] { 0.0f, 0.0f, 0.0f };
    float highlightColour[3] { -1.0f, -1.0f, -1.0f };   // a negative first component means "use knobColour"
    float hoverExtent = 0.4f;
    float defaultValue = 0.0f;
    int32_t maskTile = -1;

    /** The colour the hover highlight is drawn in. */
    const float* effectiveHighlight() const noexcept   { return highlightColour[0] >= 0.0f ? highlightColour : knobColour; }
};

/** Fills the table of the seventeen module types in id order. */
void fillModuleTypeInfos (ModuleTypeInfo (&infos)[numModuleTypes]);

/** A module type id made safe to index the table with: anything outside 0 to 16 is None. */
constexpr int32_t guardedModuleType (int32_t id) noexcept   { return isValidModuleType (id) ? id : 0; }

} // namespace orvane
