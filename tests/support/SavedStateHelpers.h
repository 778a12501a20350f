#pragma once

#include "processor/PluginProcessor.h"

#include <string>

namespace orvane::test
{

/** The block getStateInformation gives, as bytes. */
inline std::string save (OrvaneAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

inline void restore (OrvaneAudioProcessor& p, const std::string& block)
{
    p.setStateInformation (block.data(), (int) block.size());
}

/** The first line where two saved blocks differ, or an empty string when they are equal. */
inline std::string firstDifference (const std::string& expected, const std::string& actual)
{
    const auto a = juce::StringArray::fromLines (expected), b = juce::StringArray::fromLines (actual);

    for (int i = 0; i < juce::jmax (a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "line " + std::to_string (i + 1) + ": expected '" + a[i].toStdString() + "', got '" + b[i].toStdString() + "'";

    return expected == actual ? "" : "the bytes differ";
}

/** The newest log message without its time stamp, or an empty string. */
inline juce::String lastLogMessage (const OrvaneAudioProcessor& p)
{
    return p.messageLog.getText().fromLastOccurrenceOf ("\n", false, false).fromFirstOccurrenceOf (" ", false, false);
}

} // namespace orvane::test
