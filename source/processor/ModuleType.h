#pragma once

#include <juce_core/juce_core.h>

namespace orvane
{

/** The seventeen module types a slot can hold. The ids are shared by the type
    parameters, the presets and the engine, and are saved in the state, so they
    must never be renumbered.
*/
enum class ModuleType : int
{
    none = 0,
    softClip,
    hardClip,
    heavy,
    asym,
    rectify,
    fold,
    sineFold,
    zeroCross,
    bitCrush,
    sampleDivide,
    dc,
    width,
    gain,
    pan,
    lowPass,
    highPass
};

constexpr int numModuleTypes = 17;

/** True for the ids 0 to 16. */
constexpr bool isValidModuleType (int id) noexcept { return id >= 0 && id < numModuleTypes; }

/** A module type's value as its parameter's normalised value, id / 16: the host
    and the editor set a slot's type with it. */
constexpr float normalisedModuleType (int id) noexcept   { return (float) id * (1.0f / (float) (numModuleTypes - 1)); }

/** The name the editor shows for a module type, or an empty string for an unknown id. */
juce::String getModuleTypeName (int id);

} // namespace orvane
