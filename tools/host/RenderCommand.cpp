/*
 * Implements the render command: reads the input audio, loads the VST3 at the input's sample rate,
 * applies the command-line settings, renders the whole input and writes it as WAV, then prints a
 * report of both sides. Loading at the input's rate keeps it the same rate that render later
 * prepares the plug-in with. Settings go in after checkInputFits and before render, so the
 * report's applied values are the ones the audio was made with.
 */
#include "AudioStats.h"
#include "Commands.h"
#include "InputAudio.h"
#include "PluginLoader.h"
#include "PluginSettings.h"
#include "Renderer.h"

#include <iostream>

namespace orvane::host
{

void runRender (const Options& options)
{
    const auto input = readInput (options);
    auto loaded = loadVST3 (options.bundle, input.sampleRate, options.blockSize);
    auto& plugin = *loaded.instance;

    checkInputFits (input, options, loaded);
    applySettings (plugin, options);

    const auto result = render (plugin, input, options.blockSize);
    writeWav (options.output, result.output, options.floatOutput);

    // Length in seconds as a double, since sampleRate is a double: 96000 samples at 48000 Hz gives
    // 2.00 s.
    const auto seconds = input.samples.getNumSamples() / input.sampleRate;
    const auto inputName = options.input == juce::File() ? juce::String ("built-in demo loop")
                                                         : options.input.getFullPathName();

    std::cout << "plug-in: " << loaded.description.name << " " << loaded.description.version << "\n"
              << "input:   " << inputName << ", " << juce::String (seconds, 2) << " s, "
              << input.samples.getNumChannels() << " ch at " << input.sampleRate << " Hz\n"
              << "         " << describeLevels (input.samples) << "\n"
              << describeAppliedSettings (plugin, options)
              << "output:  " << options.output.getFullPathName() << ", "
              << result.output.samples.getNumChannels() << " ch, " << (options.floatOutput ? "32-bit float" : "24-bit") << "\n"
              << "         " << describeLevels (result.output.samples) << "\n";

    // render has already dropped these samples from the front of the output; this only reports the
    // figure.
    if (result.latencySamples > 0)
        std::cout << "latency: " << result.latencySamples << " samples, compensated: rendered "
                  << result.latencySamples << " samples of tail and dropped as many from the start\n";
    else
        std::cout << "latency: none reported\n";

    // The real-time factor is audio length over processing time, with the 1e-9 floor guarding
    // against a zero time; 2 s of audio processed in 0.25 s prints 8.0x.
    std::cout << "time:    " << juce::String (result.secondsTaken, 3) << " s of processing in blocks of " << options.blockSize
              << " (" << juce::String (seconds / juce::jmax (1.0e-9, result.secondsTaken), 1) << "x real time)\n";
}

} // namespace orvane::host
