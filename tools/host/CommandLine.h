#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

namespace orvane::host
{

/** One --set ID=VALUE: VALUE is the normalised value a host sends, 0 to 1. */
struct ParameterSetting
{
    juce::String id;
    float value = 0.0f;
};

enum class Command { help, info, render, saveState, loadState, screenshot };

/** Editor ticks a screenshot waits by default: the opening animation and the band
    fades have settled by then, and the eyelid has lifted.
*/
constexpr int defaultScreenshotTicks = 40;

/** What the user asked for, checked for everything that can be checked
    before the plug-in is loaded.
*/
struct Options
{
    Command command = Command::help;
    juce::File bundle;

    juce::File input;       // render and screenshot --play: the WAV; empty means the built-in demo signal
    juce::File output;      // render: the WAV; save-state and load-state: the state file; screenshot: the PNG
    juce::File saveAs;      // load-state --save

    std::optional<double> sampleRate;
    int blockSize = 512;
    bool floatOutput = false;
    std::vector<ParameterSetting> settings;
    std::optional<int> program;
    juce::File stateToLoad; // render and screenshot --state
    int ticks = defaultScreenshotTicks;
    bool playInput = false; // screenshot --play: the input plays while the editor is open, else silence
};

/** Parses the arguments after the program name; throws HostError on anything malformed. */
Options parseCommandLine (const juce::StringArray& args);

juce::String usageText();

} // namespace orvane::host
