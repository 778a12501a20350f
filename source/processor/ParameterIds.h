#pragma once

#include "Preset.h"
#include <juce_core/juce_core.h>

namespace orvane
{

/** The ids of the 54 host parameters. The band digit always sits at index 1 and
    the slot digit at index 3, which is how the listeners read them.
*/
namespace ParameterIds
{
    constexpr int numParameters = 54;
    constexpr int wetIndex = 51;
    constexpr int oversamplingIndex = 52;
    constexpr int abIndex = 53;

    inline const juce::String wetId { "wet" };
    inline const juce::String oversamplingId { "oversampling" };
    inline const juce::String abId { "ab" };

    inline juce::String band (int b)                       { return "b" + juce::String (b); }
    inline juce::String moduleValue (int b, int m)         { return band (b) + "m" + juce::String (m) + "val"; }
    inline juce::String moduleType (int b, int m)          { return band (b) + "m" + juce::String (m) + "id"; }
    inline juce::String crossover (int b)                  { return band (b) + "cross"; }
    inline juce::String gain (int b)                       { return band (b) + "gain"; }
    inline juce::String mute (int b)                       { return band (b) + "mute"; }
    inline juce::String solo (int b)                       { return band (b) + "solo"; }
    inline juce::String bypass (int b)                     { return band (b) + "bypass"; }

    /** Layout position of band b's first parameter: bands 1 to 3 have a crossover, band 0 has none. */
    constexpr int bandBase (int b) noexcept                { return b == 0 ? 0 : 12 + 13 * (b - 1); }
    constexpr int moduleValueIndex (int b, int m) noexcept { return bandBase (b) + 2 * m; }
    constexpr int moduleTypeIndex (int b, int m) noexcept  { return bandBase (b) + 2 * m + 1; }
    constexpr int crossoverIndex (int b) noexcept          { return bandBase (b) + 8; }
    constexpr int gainIndex (int b) noexcept               { return bandBase (b) + (b == 0 ? 8 : 9); }
    constexpr int muteIndex (int b) noexcept               { return gainIndex (b) + 1; }
    constexpr int soloIndex (int b) noexcept               { return gainIndex (b) + 2; }
    constexpr int bypassIndex (int b) noexcept             { return gainIndex (b) + 3; }

    /** What a layout position stands for. */
    enum class Kind { moduleValue, moduleType, crossover, gain, mute, solo, bypass, wet, oversampling, ab };

    struct Info
    {
        Kind kind;
        int band;   // 0 to 3, or -1 for the global parameters
        int slot;   // 0 to 3 for module values and types, else -1
    };

    /** The kind, band and slot of layout position 0 to 53. */
    Info info (int index) noexcept;

    /** The 54 ids in layout order. */
    const juce::StringArray& all();

    /** The layout position of an id, or -1 for anything that is not one of the 54. */
    int layoutIndex (const juce::String& id) noexcept;

    /** The number under which JUCE's VST3 layer publishes a parameter id to hosts:
        the id's hash with the top bit cleared, which some hosts cannot take. */
    inline juce::uint32 vst3Id (const juce::String& id) noexcept   { return (juce::uint32) id.hashCode() & 0x7fffffffu; }
}

} // namespace orvane
