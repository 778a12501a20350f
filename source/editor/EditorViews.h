#pragma once

#include "ModuleTypeTable.h"
#include "processor/Preset.h"

#include <vector>

namespace orvane
{

/** One module slot as the editor shows it. */
struct ModuleView
{
    int32_t moduleType = 0;              // ModuleType id, always 0 to 16
    std::vector<float> elementValues;    // two eased values per element of the type: rotation, orbit
    float moduleValue = 0.0f;            // the slot's amount as last reported
};

/** One preset as the editor shows it. The default copy assignment copies every
    slot with its element values, which is what the preset cross-fade needs. */
struct PresetView
{
    ModuleView modules[numBands * numSlots];   // index band * 4 + slot
    float crossovers[numCrossovers] { 0.25f, 0.5f, 0.75f };   // already put in order
    float bandGains[numBands] { 0.5f, 0.5f, 0.5f, 0.5f };
    float wet = 1.0f;
};

/** One band's switches as shown: muted is also on while the band's gain is
    Preset::mutedBandGain or less. */
struct BandView
{
    bool muted = false;
    bool soloed = false;
    bool bypassed = false;
};

/** Gives a slot a new type: its element values are resized to two per element of
    that type and all set to the slot's amount, so the new elements start at rest.
    Ids outside 0 to 16 are taken as None. */
void setModuleType (ModuleView& slot, int32_t type, const ModuleTypeInfo (&infos)[numModuleTypes]);

} // namespace orvane
