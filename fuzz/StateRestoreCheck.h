#pragma once

#include "processor/PluginProcessor.h"
#include "processor/state/StateText.h"

#include <string>

namespace orvane::fuzz
{

/** Restores any bytes into a new processor and checks what no saved block, however
    broken, may do: leave an index or a parameter out of range or crossovers out of
    order, make the engine produce non-finite samples, or leave a state behind that
    does not restore to itself. Returns what went wrong, or an empty string.

    Needs a message manager on the calling thread.
*/
inline std::string checkStateRestore (const void* data, size_t size)
{
    const auto savedBytes = [] (OrvaneAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    };

    const auto numMessages = [] (const OrvaneAudioProcessor& p)
    {
        auto lines = juce::StringArray::fromLines (p.messageLog.getText());
        lines.removeEmptyStrings();
        return lines.size();
    };

    OrvaneAudioProcessor processor;
    processor.setStateInformation (data, (int) size);

    const auto log = processor.messageLog.getText();

    if (numMessages (processor) > 1 || (log.isNotEmpty() && ! log.contains ("Error loading saved data")))
        return "unexpected log: " + log.toStdString();

    const auto program = processor.getCurrentProgram();

    if (program < 0 || program >= OrvaneAudioProcessor::numPrograms)
        return "current program " + std::to_string (program);

    const auto typesInRange = [] (const Preset& preset)
    {
        for (const auto& band : preset.moduleTypes)
            for (const auto& type : band)
                if (! isValidModuleType (load (type)))
                    return false;

        return true;
    };

    // Any record can become the active one, where an unchanged parameter would
    // not put its crossovers in order.
    const auto crossoversInOrder = [] (const Preset& preset)
    {
        const float positions[numCrossovers] { load (preset.crossovers[0]), load (preset.crossovers[1]), load (preset.crossovers[2]) };
        float ordered[numCrossovers];
        OrvaneAudioProcessor::clampCrossovers (positions, ordered);

        for (int c = 0; c < numCrossovers; ++c)
            if (! (std::abs (ordered[c] - positions[c]) <= crossoverTextRounding))
                return false;

        return true;
    };

    for (const auto& preset : processor.presets)
        if (! typesInRange (preset) || ! crossoversInOrder (preset))
            return "module type out of range or crossovers out of order in a preset";

    for (const auto& preset : processor.programs)
        if (! typesInRange (preset) || ! crossoversInOrder (preset))
            return "module type out of range or crossovers out of order in a program";

    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();

        if (! (std::isfinite (value) && value >= 0.0f && value <= 1.0f))
            return "parameter " + parameter->getName (64).toStdString() + " at " + std::to_string (value);
    }

    constexpr int blockSize = 64;
    processor.setPlayConfigDetails (2, 2, 44100.0, blockSize);
    processor.prepareToPlay (44100.0, blockSize);

    juce::Random random (1);
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return "non-finite output";

    const auto saved = savedBytes (processor);
    OrvaneAudioProcessor restored;
    restored.setStateInformation (saved.data(), (int) saved.size());

    if (numMessages (restored) != 0)
        return "the saved state does not restore: " + restored.messageLog.getText().toStdString();

    if (savedBytes (restored) != saved)
        return "the saved state restores to other bytes";

    return {};
}

} // namespace orvane::fuzz
