/*
 * Maps a module type id to the editor's display name through a table in enum order, so each id
 * indexes it directly.
 */
#include "ModuleType.h"

namespace orvane
{

juce::String getModuleTypeName (int id)
{
    static const char* const names[numModuleTypes] = {
        "None", "Soft Clip", "Hard Clip", "Heavy", "Asym", "Rectify", "Fold", "Sine Fold", "Zero Cross",
        "Bit Crush", "Sample Divide", "DC", "Width", "Gain", "Pan", "Low Pass", "High Pass"
    };

    return isValidModuleType (id) ? juce::String (names[id]) : juce::String();
}

} // namespace orvane
