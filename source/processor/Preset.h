#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

namespace orvane
{

constexpr int numBands = 4;
constexpr int numSlots = 4;
constexpr int numCrossovers = numBands - 1;

/** One complete setting of the four bands, used for presets A and B and for the
    twenty programs. All values are normalised (0 to 1) except the module types.

    The audio thread writes single elements of the active preset while the message
    thread copies it, so every numeric element is an atomic of its own, accessed
    with relaxed order: a copy made while the source changes holds, per element,
    either its old or its new value, never a torn float. The name is touched only
    on the message thread.
*/
struct Preset
{
    Preset();
    Preset (const Preset& other);
    Preset& operator= (const Preset& other);

    /** Copies the 40 numeric elements only; the name stays. */
    void copyValuesFrom (const Preset& other) noexcept;

    juce::String name;
    std::atomic<float> moduleValues[numBands][numSlots];
    std::atomic<int32_t> moduleTypes[numBands][numSlots];
    std::atomic<float> crossovers[numCrossovers];
    std::atomic<float> bandGains[numBands];
    std::atomic<float> wet;

    static constexpr float defaultCrossovers[numCrossovers] { 0.25f, 0.5f, 0.75f };
    static constexpr float defaultBandGain = 0.5f;   // unity

    /** A band gain at or below this counts as muted: the editor shows the band
        muted, and un-muting the band brings its gain back to defaultBandGain. */
    static constexpr float mutedBandGain = 0.01f;
    static constexpr float defaultWet = 1.0f;
};

/** Relaxed load and store: each preset element stands on its own, no reader
    relies on seeing two elements from the same moment. */
template <typename T>
inline T load (const std::atomic<T>& a) noexcept { return a.load (std::memory_order_relaxed); }

template <typename T>
inline void store (std::atomic<T>& a, T value) noexcept { a.store (value, std::memory_order_relaxed); }

} // namespace orvane
