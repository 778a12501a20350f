/*
 * Wraps the framework's IAudioProcessor so that a process() call with an oversized block cannot
 * reach it. query hands out this guard in place of the inner processor, which it finds once
 * through the processor's play head. queryInterface sends every other interface to that inner
 * object. process zeroes all outputs when a block is longer than the processor's block size, and
 * forwards every other call.
 */
#include "ProcessCallGuard.h"

#include <cstring>

namespace orvane
{

namespace
{
    template <typename Sample>
    void silence (Sample** channels, Steinberg::int32 numChannels, Steinberg::int32 numSamples) noexcept
    {
        // A missing channel array, or a missing channel within it, is skipped and left untouched.
        if (channels == nullptr)
            return;

        for (Steinberg::int32 ch = 0; ch < numChannels; ++ch)
            if (channels[ch] != nullptr)
                std::memset (channels[ch], 0, sizeof (Sample) * (size_t) numSamples);
    }

    void silenceOutputs (Steinberg::Vst::ProcessData& data) noexcept
    {
        if (data.outputs == nullptr || data.numSamples <= 0)
            return;

        for (Steinberg::int32 bus = 0; bus < data.numOutputs; ++bus)
        {
            auto& buffers = data.outputs[bus];

            if (data.symbolicSampleSize == Steinberg::Vst::kSample64)
                silence (buffers.channelBuffers64, buffers.numChannels, data.numSamples);
            else
                silence (buffers.channelBuffers32, buffers.numChannels, data.numSamples);

            // Sets one bit per silent channel, for example 2 channels gives (1 << 2) - 1 = 3. At
            // 64 or more channels every bit is set, because shifting a 64-bit one by 64 is
            // undefined.
            buffers.silenceFlags = buffers.numChannels >= 64 ? ~Steinberg::uint64 { 0 }
                                                             : (Steinberg::uint64 { 1 } << buffers.numChannels) - 1;
        }
    }
}

int32_t ProcessCallGuard::query (const Steinberg::TUID iid, void** obj)
{
    *obj = nullptr;

    if (! Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IAudioProcessor_iid))
        return Steinberg::kNoInterface;

    // The inner processor is looked up only until it is found, then kept.
    if (inner == nullptr)
        inner = dynamic_cast<Steinberg::Vst::IAudioProcessor*> (processor.getPlayHead());

    if (inner == nullptr)
        return Steinberg::kNoInterface;

    // addRef goes to the inner object, so this reference is counted on the framework's component.
    addRef();
    *obj = static_cast<Steinberg::Vst::IAudioProcessor*> (this);
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API ProcessCallGuard::queryInterface (const Steinberg::TUID iid, void** obj)
{
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IAudioProcessor_iid))
        return query (iid, obj);

    // Relies on inner having already been set by query.
    return inner->queryInterface (iid, obj);
}

Steinberg::tresult PLUGIN_API ProcessCallGuard::process (Steinberg::Vst::ProcessData& data)
{
    // The framework's buffers are as long as the block size it was last
    // prepared with, which is also what the processor reports.
    if (data.numSamples > processor.getBlockSize())
    {
        // The host gets kResultOk and a silent block.
        silenceOutputs (data);
        return Steinberg::kResultOk;
    }

    return inner->process (data);
}

} // namespace orvane
