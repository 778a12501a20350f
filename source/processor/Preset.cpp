/*
 * Builds presets at their defaults and copies them one element at a time with relaxed atomic loads
 * and stores, because the atomic members rule out the default copy. The copy constructor and
 * assignment both copy the name directly and leave every numeric element to copyValuesFrom.
 */
#include "Preset.h"

namespace orvane
{

Preset::Preset()
{
    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            // Every slot starts with amount zero and type zero.
            store (moduleValues[b][m], 0.0f);
            store (moduleTypes[b][m], 0);
        }

        store (bandGains[b], defaultBandGain);
    }

    for (int c = 0; c < numCrossovers; ++c)
        store (crossovers[c], defaultCrossovers[c]);

    store (wet, defaultWet);
}

Preset::Preset (const Preset& other) : name (other.name)
{
    copyValuesFrom (other);
}

Preset& Preset::operator= (const Preset& other)
{
    // Assigning a preset to itself would only reload its own values, so it is skipped.
    if (this != &other)
    {
        name = other.name;
        copyValuesFrom (other);
    }

    return *this;
}

void Preset::copyValuesFrom (const Preset& other) noexcept
{
    for (int b = 0; b < numBands; ++b)
    {
        for (int m = 0; m < numSlots; ++m)
        {
            store (moduleValues[b][m], load (other.moduleValues[b][m]));
            store (moduleTypes[b][m], load (other.moduleTypes[b][m]));
        }
    }

    for (int c = 0; c < numCrossovers; ++c)
        store (crossovers[c], load (other.crossovers[c]));

    for (int b = 0; b < numBands; ++b)
        store (bandGains[b], load (other.bandGains[b]));

    store (wet, load (other.wet));
}

} // namespace orvane
