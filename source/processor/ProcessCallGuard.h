#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace orvane
{

/** Stands between a VST3 host and the framework's own IAudioProcessor, so that
    a host that breaks the rules of process() gets silence instead of a crash.

    The framework copies each block into buffers as long as the block size it
    was last prepared for (the host's announced maximum, or its default when
    the host never called setupProcessing) before the processor sees it; a
    longer block would overrun them. This guard answers such a call with silent
    outputs and passes every other call, and every other method, on unchanged.
*/
class ProcessCallGuard : public Steinberg::Vst::IAudioProcessor
{
public:
    explicit ProcessCallGuard (juce::AudioProcessor& processorToGuard) : processor (processorToGuard) {}

    /** Answers the wrapper's query for IAudioProcessor with this guard, once the
        framework's component is known (it is the processor's play head). Returns
        a tresult as VST3ClientExtensions::queryIAudioProcessor does. */
    int32_t query (const Steinberg::TUID iid, void** obj);

    //==============================================================================
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;

    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override
        { return inner->setBusArrangements (inputs, numIns, outputs, numOuts); }
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index, Steinberg::Vst::SpeakerArrangement& arr) override
        { return inner->getBusArrangement (dir, index, arr); }
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override
        { return inner->canProcessSampleSize (symbolicSampleSize); }
    Steinberg::uint32 PLUGIN_API getLatencySamples() override                            { return inner->getLatencySamples(); }
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override { return inner->setupProcessing (setup); }
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override       { return inner->setProcessing (state); }
    Steinberg::uint32 PLUGIN_API getTailSamples() override                               { return inner->getTailSamples(); }

    // The guard is part of the framework's component: it shares its identity and lifetime.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override                                       { return inner->addRef(); }
    Steinberg::uint32 PLUGIN_API release() override                                      { return inner->release(); }

private:
    juce::AudioProcessor& processor;
    Steinberg::Vst::IAudioProcessor* inner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ProcessCallGuard)
};

} // namespace orvane
