/*
 * Chooses the audio a command feeds the plug-in, either a WAV file or the generated demo signal. A
 * separate check then compares its channel count with the plug-in's inputs.
 */
#include "InputAudio.h"
#include "Commands.h"
#include "DemoSignal.h"
#include "HostError.h"

namespace orvane::host
{

Audio readInput (const Options& options)
{
    // A default-constructed File means no input was given, so the demo is made at --rate or at
    // 48000 Hz.
    if (options.input == juce::File())
        return makeDemoSignal (options.sampleRate.value_or (defaultSampleRate));

    auto audio = readWav (options.input);

    // Playing a file at another rate would change its pitch; say so rather than guess.
    if (options.sampleRate && *options.sampleRate != audio.sampleRate)
        throw HostError ("--rate " + juce::String (*options.sampleRate) + " differs from the rate of "
                         + options.input.getFileName() + " (" + juce::String (audio.sampleRate) + " Hz)");

    return audio;
}

void checkInputFits (const Audio& input, const Options& options, const LoadedPlugin& loaded)
{
    const auto numInputs = loaded.instance->getTotalNumInputChannels();

    // Only more channels than inputs is rejected; fewer, such as a mono file into a stereo
    // plug-in, passes.
    if (input.samples.getNumChannels() > numInputs)
        throw HostError (options.input.getFileName() + " has " + juce::String (input.samples.getNumChannels())
                         + " channels; " + loaded.description.name + " takes at most " + juce::String (numInputs));
}

} // namespace orvane::host
