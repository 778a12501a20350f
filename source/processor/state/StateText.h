#pragma once

#include "../ParameterIds.h"
#include "../Preset.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

namespace orvane
{

/** The numeric fields of one preset or program as the saved state holds them. */
struct SavedPreset
{
    float moduleValues[numBands][numSlots] {};
    int32_t moduleTypes[numBands][numSlots] {};
    float crossovers[numCrossovers] { Preset::defaultCrossovers[0], Preset::defaultCrossovers[1], Preset::defaultCrossovers[2] };
    float bandGains[numBands] { Preset::defaultBandGain, Preset::defaultBandGain, Preset::defaultBandGain, Preset::defaultBandGain };
    float wet = Preset::defaultWet;
};

/** Everything the host keeps for the plug-in, as plain values. */
struct SavedState
{
    static constexpr int currentVersion = 1;
    static constexpr int numPrograms = 20;
    static constexpr int numVersion0Programs = 8;

    int version = currentVersion;
    bool presetB = false;
    int currentProgram = 0;
    SavedPreset presets[2];
    float muted[numBands] {};       // switches are read as numbers; above 0.5 is on
    float soloed[numBands] {};
    float bypassed[numBands] {};
    float oversampling = 1.0f;
    std::vector<SavedPreset> programs { (size_t) numPrograms };
};

/** Where each value stands in the text, counting lines from 1. */
namespace StateLines
{
    constexpr int version = 1;
    constexpr int presetB = 2;
    constexpr int currentProgram = 3;
    constexpr int perPreset = 40;
    constexpr int preset (int p) noexcept          { return 4 + perPreset * p; }
    constexpr int muted (int b) noexcept           { return 84 + 3 * b; }
    constexpr int soloed (int b) noexcept          { return muted (b) + 1; }
    constexpr int bypassed (int b) noexcept        { return muted (b) + 2; }
    constexpr int oversampling = 96;
    constexpr int program (int i) noexcept         { return 97 + perPreset * i; }

    /** The layout positions of the parameters a preset block holds, in the block's
        order: the parameter layout without the switches. */
    const std::array<int, perPreset>& presetBlock();
}

/** How far a crossover position can lie from where it was before it was written:
    six significant digits round a position below 1 by up to 5e-7, so the gap
    between two written positions can shrink by up to 1e-6. */
constexpr float crossoverTextRounding = 2e-6f;

/** The float field of a preset record (SavedPreset or Preset) that stands for a
    module value, crossover, band gain or wet parameter, by layout position. */
template <typename PresetType>
auto& presetFloatField (PresetType& preset, int layoutIndex) noexcept
{
    const auto [kind, b, m] = ParameterIds::info (layoutIndex);

    if (kind == ParameterIds::Kind::moduleValue)  return preset.moduleValues[b][m];
    if (kind == ParameterIds::Kind::crossover)    return preset.crossovers[b - 1];
    if (kind == ParameterIds::Kind::gain)         return preset.bandGains[b];

    jassert (kind == ParameterIds::Kind::wet);
    return preset.wet;
}

/** The state text: one number per line, each line ending with a line feed. The
    numbers use the classic "C" format whatever the process locale is; floats are
    written with six significant digits ("0.333333", "1e-05"). A text read and
    written again gives the same bytes. The NUL byte that ends a saved block is
    not part of it.
*/
std::string writeStateText (const SavedState& state);

/** What reading a state text gave: the values of the lines read before the first
    line that could not be read (or that held an index the plug-in cannot use), and
    the reason reading stopped there. */
struct StateTextReadResult
{
    SavedState state;            // values on lines past linesRead keep their defaults
    int linesRead = 0;           // the lines from line 1 that were read and accepted
    std::exception_ptr error;    // null when the whole text was read

    bool hasLine (int line) const noexcept { return line <= linesRead; }
};

/** Reads a saved block: UTF-8 with or without byte-order mark, or UTF-16 with one,
    up to its first NUL. The current program's block is read but not interpreted.
    Floats are kept as read, also outside 0 to 1: whoever pushes them into a
    parameter bounds them.

    Reading stops at a line that is missing (also one without its line feed), holds
    no number, or holds NaN or infinity ("invalid stoi argument" or "invalid stof
    argument"); at a number too big for its type ("stoi argument out of range",
    "stof argument out of range"); and at an index the plug-in cannot use: outside
    0 to 19 for the program, 0 to 16 for types.
*/
StateTextReadResult readStateText (const void* data, size_t size);

} // namespace orvane
