#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <cstring>

namespace orvane
{

/** Writes silence to every output channel of a VST3 process call and flags it
    as silent, whatever the call's sample size; null buses and channels are
    skipped. The VST3 wrapper answers a block longer than its buffers with this
    instead of processing it. */
inline void silenceOutputs (Steinberg::Vst::ProcessData& data) noexcept
{
    if (data.outputs == nullptr || data.numSamples <= 0)
        return;

    const auto silence = [&data] (auto** channels, Steinberg::int32 numChannels)
    {
        if (channels == nullptr)
            return;

        for (Steinberg::int32 ch = 0; ch < numChannels; ++ch)
            if (channels[ch] != nullptr)
                std::memset (channels[ch], 0, sizeof (**channels) * (size_t) data.numSamples);
    };

    for (Steinberg::int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        auto& buffers = data.outputs[bus];

        if (data.symbolicSampleSize == Steinberg::Vst::kSample64)
            silence (buffers.channelBuffers64, buffers.numChannels);
        else
            silence (buffers.channelBuffers32, buffers.numChannels);

        buffers.silenceFlags = buffers.numChannels >= 64 ? ~Steinberg::uint64 { 0 }
                                                         : (Steinberg::uint64 { 1 } << buffers.numChannels) - 1;
    }
}

} // namespace orvane
