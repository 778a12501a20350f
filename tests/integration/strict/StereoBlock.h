#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <vector>

namespace orvane::strict
{

/** One process call's worth of stereo audio: an input and an output bus of two
    channels each, and the ProcessData that points at them. A test may break any
    of it before the call to play a host that gets it wrong.
*/
struct StereoBlock
{
    explicit StereoBlock (int numSamples)
        : input (2, std::vector<float> ((size_t) numSamples, 0.0f)),
          output (2, std::vector<float> ((size_t) numSamples, 0.0f))
    {
        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputChannels;
        outputBus.channelBuffers32 = outputChannels;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = numSamples;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
    }

    StereoBlock (const StereoBlock&) = delete;
    StereoBlock& operator= (const StereoBlock&) = delete;

    std::vector<std::vector<float>> input, output;
    float* inputChannels[2] { input[0].data(), input[1].data() };
    float* outputChannels[2] { output[0].data(), output[1].data() };
    Steinberg::Vst::AudioBusBuffers inputBus {}, outputBus {};
    Steinberg::Vst::ProcessData data;
};

} // namespace orvane::strict
