#pragma once

#include "Preset.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace orvane
{

using Ramp = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

/** The live state of one band. The ramps, activeGain, bypassMix and slotTypes
    belong to the engine's thread; the switches are written by the parameter
    listener on any thread, hence atomic.
*/
struct BandState
{
    Ramp moduleValueRamps[numSlots];
    Ramp gainRamp;
    Ramp activeRamp;   // 1 while the band is heard; never given a length, so it switches at the next sample
    Ramp bypassRamp;   // 1 while the band is bypassed; never given a length either
    float activeGain = 1.0f;
    float bypassMix = 0.0f;
    std::atomic<bool> muted { false };
    std::atomic<bool> soloed { false };
    std::atomic<bool> bypassed { false };
    int32_t slotTypes[numSlots] {};   // the types the engine runs, taken over from the listener by the engine
};

/** The live side of the processor: band ramps and switches, the wet ramp, and the
    oversampling and A/B switches.
*/
struct LiveState
{
    BandState bands[numBands];
    Ramp wetRamp;
    std::atomic<bool> oversampling { true };
    std::atomic<bool> ab { false };   // false selects preset A; also the index into the presets
};

} // namespace orvane
