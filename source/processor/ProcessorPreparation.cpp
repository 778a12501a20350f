#include "PluginProcessor.h"

namespace orvane
{

namespace
{
    constexpr float rampSeconds = 0.001f;
}

//==============================================================================
void OrvaneAudioProcessor::prepareToPlay (double newSampleRate, int samplesPerBlock)
{
    // The host activating us: what changes here reaches it with the next block.
    const HostNotifier::HostCall call (hostNotifier, HostNotifier::HostCall::Kind::noRestart);

    // Oversampling a high host rate costs a lot and adds nothing audible, so a
    // fresh instance at such a rate starts with it off. Once audio has run or a
    // state was loaded, the user's choice stands.
    if (! hasRunOrLoaded.load() && newSampleRate > 60000.0)
    {
        liveState.oversampling = false;
        hostNotifier.setParameter (ParameterIds::oversamplingIndex, 0.0f);
    }

    blockSize = samplesPerBlock;
    sampleRate = (int) newSampleRate;

    // Prepare here, with the channel count of the current layout, so that the
    // first block allocates nothing and the host learns the latency before playback.
    const juce::ScopedValueSetter<bool> preparing (insidePrepareToPlay, true);
    setNumChannels (getTotalNumInputChannels());
}

void OrvaneAudioProcessor::setNumChannels (int n)
{
    numChannels = n;

    if (n > 0)
        prepareDsp();
}

void OrvaneAudioProcessor::prepareDsp()
{
    if (numChannels < 1 || blockSize < 1)
        return;

    analyser.resetAnalyser();

    dspOversampled = liveState.oversampling.load();
    const auto rate = (double) processingRate();
    const auto maxProcessedSamples = 2 * blockSize;   // the oversampled length of the longest block

    crossoverNetwork.prepare ({ rate, (juce::uint32) maxProcessedSamples, (juce::uint32) numChannels });
    crossoverNetwork.setCrossovers (activeCrossoversInHz());

    dcBlocker.prepare (processingRate(), numChannels * numBands);

    int32_t slotTypes[numBands][numSlots];
    copySlotTypes (slotTypes);
    moduleSlots.prepare (numChannels, slotTypes);

    lastBandSamples.assign ((size_t) (numChannels * numBands), 0.0f);

    for (int b = 0; b < numBands; ++b)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            dcBlocker.reset (b * numChannels + ch);

        bandFades[b] = 0.0f;
        bandBuffers[b].setSize (numChannels, maxProcessedSamples);
        processedBuffers[b].setSize (numChannels, maxProcessedSamples);
    }

    slotAmounts.assign ((size_t) maxProcessedSamples, 0.0f);
    wetAmounts.assign ((size_t) maxProcessedSamples, 0.0f);

    oversampler = makeOversampler (numChannels, blockSize);
    oversamplingLatency = (int) oversampler->getLatencyInSamples();
    dryDelay.prepare (numChannels, oversamplingLatency.load());

    preparedChannels = numChannels;
    preparedBlockSize = blockSize;
    dspPrepared = true;
    applyOversampling (dspOversampled);
}

std::unique_ptr<juce::dsp::Oversampling<float>> OrvaneAudioProcessor::makeOversampler (int channels, int maxBlockSize)
{
    auto made = std::make_unique<juce::dsp::Oversampling<float>> (
        (size_t) channels, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    made->initProcessing ((size_t) maxBlockSize);
    made->setUsingIntegerLatency (true);
    return made;
}

void OrvaneAudioProcessor::applyOversampling (bool on) noexcept
{
    if (! dspPrepared.load())
        return;

    dspOversampled = on;
    const auto rate = (double) processingRate();

    if (on)
        oversampler->reset();

    reportLatency (on ? oversamplingLatency.load() : 0);
    setRampLengths (rate);

    crossoverNetwork.prepare ({ rate, (juce::uint32) (2 * preparedBlockSize), (juce::uint32) preparedChannels });
    crossoverNetwork.setCrossovers (activeCrossoversInHz());

    int32_t slotTypes[numBands][numSlots];
    copySlotTypes (slotTypes);
    moduleSlots.resetFilterStates (slotTypes);

    dcBlocker.prepare (processingRate(), preparedChannels * numBands);
}

void OrvaneAudioProcessor::setRampLengths (double rate) noexcept
{
    for (auto& band : liveState.bands)
    {
        for (auto& ramp : band.moduleValueRamps)
            ramp.reset (rate, rampSeconds);

        band.gainRamp.reset (rate, rampSeconds);
    }

    liveState.wetRamp.reset (rate, rampSeconds);
}

void OrvaneAudioProcessor::copySlotTypes (int32_t (&slotTypes)[numBands][numSlots]) const noexcept
{
    for (int b = 0; b < numBands; ++b)
        for (int m = 0; m < numSlots; ++m)
            slotTypes[b][m] = liveState.bands[b].slotTypes[m];
}

//==============================================================================
void OrvaneAudioProcessor::reportLatency (int samples)
{
    // Only the host's thread, or the host preparing us while audio is stopped,
    // may write the framework's latency; other threads leave it to the notifier.
    hostNotifier.reportLatency (samples, insidePrepareToPlay);
}

void OrvaneAudioProcessor::setSimdPath (SimdPath path) noexcept
{
    crossoverNetwork.setSimdPath (path);
    moduleSlots.setSimdPath (path);
}

} // namespace orvane
