/*
 * Builds the undo-transaction names the editor shows. Each name joins a fixed English phrase with
 * a band or crossover number or a module type name. Two local helpers supply the shared "Increased
 * "/"Decreased " prefix and the on/off wording for band switches.
 */
#include "ChangeMessages.h"

namespace orvane::ChangeMessages
{

namespace
{
    juce::String direction (bool increased)
    {
        // The trailing space separates the word from what callers append, so dragGain (true, 2)
        // gives "Increased gain for band 2".
        return increased ? "Increased " : "Decreased ";
    }

    // A band button is named by what the click does: a switch shown on is turned off.
    juce::String toggle (bool wasOn, const char* turnOff, const char* turnOn, int band)
    {
        // The number follows the phrase directly, so every phrase passed in ends in a space:
        // toggle (true, "Unmuted band ", "Muted band ", 1) gives "Unmuted band 1".
        return juce::String (wasOn ? turnOff : turnOn) + juce::String (band);
    }
}

juce::String dragSlot (bool increased, const juce::String& typeName)   { return direction (increased) + typeName; }
juce::String dragGain (bool increased, int band)                       { return direction (increased) + "gain for band " + juce::String (band); }
juce::String dragWet (bool increased)                                  { return direction (increased) + "Wet"; }
juce::String dragCrossover (bool increased, int crossover)             { return direction (increased) + "crossover " + juce::String (crossover); }

juce::String resetSlot (const juce::String& typeName)   { return "Reset " + typeName; }
juce::String resetCrossover (int crossover)             { return "Reset crossover " + juce::String (crossover); }
juce::String resetGain (int band)                       { return "Reset gain for band " + juce::String (band); }
juce::String resetWet()                                 { return "Reset Wet"; }

// These three take the state before the click, so mute (false, 0) gives "Muted band 0".
juce::String mute (bool wasMuted, int band)         { return toggle (wasMuted, "Unmuted band ", "Muted band ", band); }
juce::String solo (bool wasSoloed, int band)        { return toggle (wasSoloed, "Unsoloed band ", "Soloed band ", band); }
juce::String bypass (bool wasBypassed, int band)    { return toggle (wasBypassed, "Unbypassed band ", "Bypassed band ", band); }

// Unlike the band switches, these take the state after the change, or for copiedPreset the source
// preset.
juce::String oversampling (bool nowOn)   { return nowOn ? "Turned oversampling on" : "Turned oversampling off"; }
juce::String movedToPreset (bool nowB)   { return nowB ? "Moved to preset B" : "Moved to preset A"; }
juce::String copiedPreset (bool fromB)   { return fromB ? "Copied preset B to A" : "Copied preset A to B"; }

} // namespace orvane::ChangeMessages
