#pragma once

#include <juce_core/juce_core.h>

namespace orvane
{

/** The names the editor gives its undo transactions, exactly as the user sees them
    in a host's history. Bands count from 0 (Low) to 3 (High), crossovers from 1 to 3. */
namespace ChangeMessages
{
    juce::String dragSlot (bool increased, const juce::String& typeName);
    juce::String dragGain (bool increased, int band);
    juce::String dragWet (bool increased);
    juce::String dragCrossover (bool increased, int crossover);

    juce::String resetSlot (const juce::String& typeName);
    juce::String resetCrossover (int crossover);
    juce::String resetGain (int band);
    juce::String resetWet();

    juce::String mute (bool wasMuted, int band);
    juce::String solo (bool wasSoloed, int band);
    juce::String bypass (bool wasBypassed, int band);

    juce::String oversampling (bool nowOn);
    juce::String movedToPreset (bool nowB);
    juce::String copiedPreset (bool fromB);
}

} // namespace orvane
