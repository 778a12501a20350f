#include "PluginProcessor.h"
#include "dsp/NonFinite.h"
#include "dsp/RaisedCosine.h"

namespace orvane
{

namespace
{
    /** The raised-cosine weight of a band's processed signal during a module-type fade. */
    float fadeWeight (float progress) noexcept
    {
        return (std::cos (progress * raisedCosineHalfTurn) - 1.0f) * -0.5f;
    }

    /** The factors of one sample of a band's mix. */
    struct MixFactors
    {
        float wet, wetShare, dryShare, activeGain;
        double gainSquared;
    };

    MixFactors mixFactors (float wet, float gain, float bypassMix, float activeGain) noexcept
    {
        const auto wetShare = 1.0f - bypassMix;
        const auto twiceGain = (double) (2.0f * gain);
        return { wet, wetShare, 1.0f - wetShare * wet, activeGain,
                 twiceGain * twiceGain };   // exact: a float's square fits a double
    }

    float mixSample (float processed, float dry, const MixFactors& f) noexcept
    {
        return (float) (((double) processed * f.wet * f.wetShare * f.gainSquared + (double) f.dryShare * dry) * f.activeGain);
    }

    void mixSteadyChannel (const float* processed, float* mixed, int numSamples, const MixFactors& f) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            mixed[i] = mixSample (processed[i], mixed[i], f);
    }
}

//==============================================================================
void OrvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    runEngine (buffer);

    // The host's changes for this block were applied before it began; what
    // they set in turn goes back to the host with this block.
    hostNotifier.announceProcessedChanges();
}

void OrvaneAudioProcessor::runEngine (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto channels = buffer.getNumChannels();
    const auto length = buffer.getNumSamples();

    if (channels == 0 || length == 0)
        return;

    if (channels != numChannels)
        setNumChannels (channels);

    hasRunOrLoaded = true;

    // Without a complete preparation for this channel count (a host that never
    // called prepareToPlay) the input passes through unchanged.
    if (! dspPrepared.load() || preparedChannels != channels)
        return;

    takeHandOver();
    replaceNonFiniteWithSilence (buffer);
    dryDelay.remember (buffer);

    // The oversampler and the band buffers are sized for the announced block
    // size; a host that sends more gets its block processed in pieces. A piece
    // is a block, not a buffer: a buffer that refers to more than 32 channels
    // allocates its table of channel pointers.
    const juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < length; start += preparedBlockSize)
        processPiece (whole.getSubBlock ((size_t) start, (size_t) juce::jmin (preparedBlockSize, length - start)));

    writeLiveValuesToActivePreset();

    if (editorOpen.load (std::memory_order_relaxed))
        feedAnalyser (buffer);
}

void OrvaneAudioProcessor::takeHandOver() noexcept
{
    // A plain load first, as in PendingChange::take: the exchange is a locked
    // read-modify-write that nearly every block would pay for nothing.
    const auto jumpRamps = rampJumpRequested.load (std::memory_order_relaxed) && rampJumpRequested.exchange (false);
    applyPendingChanges();

    if (jumpRamps)
        jumpRampsToTargets();
}

void OrvaneAudioProcessor::jumpRampsToTargets() noexcept
{
    const auto jump = [] (Ramp& ramp) { ramp.setCurrentAndTargetValue (ramp.getTargetValue()); };

    for (auto& band : liveState.bands)
    {
        for (auto& ramp : band.moduleValueRamps)
            jump (ramp);

        jump (band.gainRamp);
    }

    jump (liveState.wetRamp);
}

void OrvaneAudioProcessor::processPiece (juce::dsp::AudioBlock<float> hostBlock) noexcept
{
    const auto oversampled = dspOversampled;
    auto source = oversampled ? oversampler->processSamplesUp (hostBlock) : hostBlock;
    const auto numSamples = (int) source.getNumSamples();

    crossoverNetwork.process (source, bandBuffers, numSamples);

    for (int b = 0; b < numBands; ++b)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::copy (processedBuffers[b].getWritePointer (ch),
                                               bandBuffers[b].getReadPointer (ch), numSamples);

        const auto dcNeeded = runSlotChain (b, numSamples);
        cleanUpBand (b, numSamples);
        runDcBlocker (b, dcNeeded, numSamples);
    }

    mixBands (numSamples);

    // The band sum goes where the down-sampler reads it, or straight to the host.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = source.getChannelPointer ((size_t) ch);
        juce::FloatVectorOperations::copy (out, bandBuffers[0].getReadPointer (ch), numSamples);

        for (int b = 1; b < numBands; ++b)
            juce::FloatVectorOperations::add (out, bandBuffers[b].getReadPointer (ch), numSamples);
    }

    if (oversampled)
        oversampler->processSamplesDown (hostBlock);
}

bool OrvaneAudioProcessor::runSlotChain (int b, int numSamples) noexcept
{
    auto& band = liveState.bands[b];
    auto* const* channels = processedBuffers[b].getArrayOfWritePointers();
    const auto rate = (double) processingRate();
    bool dcNeeded = false;

    for (int m = 0; m < numSlots; ++m)
    {
        const auto type = band.slotTypes[m];
        dcNeeded = dcNeeded || ModuleSlots::needsDcBlocker (type);

        if (! ModuleSlots::slotRuns (type, numChannels))
            continue;

        auto& ramp = band.moduleValueRamps[m];
        const auto constantAmount = ! ramp.isSmoothing();

        if (constantAmount)
            slotAmounts[0] = ramp.getCurrentValue();
        else
            for (int i = 0; i < numSamples; ++i)
                slotAmounts[(size_t) i] = ramp.getNextValue();

        moduleSlots.process (b, m, type, slotAmounts.data(), constantAmount, channels, numChannels, numSamples, rate);
    }

    return dcNeeded;
}

void OrvaneAudioProcessor::cleanUpBand (int b, int numSamples) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = processedBuffers[b].getWritePointer (ch);

        // |x| <= max is isfinite (x) in a form the compiler turns into vector code.
        for (int i = 0; i < numSamples; ++i)
            samples[i] = std::abs (samples[i]) <= std::numeric_limits<float>::max()
                             ? std::min (std::max (samples[i], -100.0f), 100.0f)
                             : 0.0f;
    }
}

void OrvaneAudioProcessor::runDcBlocker (int b, bool needed, int numSamples) noexcept
{
    if (needed != dcBlockActive[b])
    {
        dcBlockActive[b] = needed;

        for (int ch = 0; ch < numChannels; ++ch)
            dcBlocker.reset (b * numChannels + ch);
    }

    if (! dcBlockActive[b])
        return;

    dcBlocker.processChannels (processedBuffers[b].getArrayOfWritePointers(), numChannels, b * numChannels, numSamples);
}

void OrvaneAudioProcessor::mixBands (int numSamples) noexcept
{
    const auto wetSteady = ! liveState.wetRamp.isSmoothing();

    if (wetSteady)
        juce::FloatVectorOperations::fill (wetAmounts.data(), liveState.wetRamp.getTargetValue(), numSamples);
    else
        for (int i = 0; i < numSamples; ++i)
            wetAmounts[(size_t) i] = liveState.wetRamp.getNextValue();

    for (int b = 0; b < numBands; ++b)
    {
        auto& band = liveState.bands[b];
        auto* const* processed = processedBuffers[b].getArrayOfWritePointers();
        auto* const* mixed = bandBuffers[b].getArrayOfWritePointers();

        // A ramp that stands still gives its target at every sample, so without a
        // fade the factors hold for the whole block and each channel is mixed in one go.
        if (wetSteady && bandFades[b] >= 1.0f && ! band.gainRamp.isSmoothing()
            && ! band.activeRamp.isSmoothing() && ! band.bypassRamp.isSmoothing())
        {
            band.activeGain = band.activeRamp.getTargetValue();
            band.bypassMix = band.bypassRamp.getTargetValue();
            const auto factors = mixFactors (wetAmounts[0], band.gainRamp.getTargetValue(), band.bypassMix, band.activeGain);

            for (int ch = 0; ch < numChannels; ++ch)
                mixSteadyChannel (processed[ch], mixed[ch], numSamples, factors);
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto g = band.gainRamp.getNextValue();
                band.activeGain = band.activeRamp.getNextValue();
                band.bypassMix = band.bypassRamp.getNextValue();
                const auto factors = mixFactors (wetAmounts[(size_t) i], g, band.bypassMix, band.activeGain);

                auto fade = 1.0f;

                if (bandFades[b] < 1.0f)
                {
                    bandFades[b] = juce::jmin (bandFades[b] + 0.015625f, 1.0f);
                    fade = fadeWeight (bandFades[b]);
                }

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    auto p = processed[ch][i];

                    if (fade < 0.999f)
                    {
                        p = fade * p + (1.0f - fade) * lastBandSamples[(size_t) (ch * numBands + b)];
                        processed[ch][i] = p;
                    }

                    mixed[ch][i] = mixSample (p, mixed[ch][i], factors);
                }
            }
        }

        // While a fade runs, the sample it fades from must stay put.
        if (bandFades[b] >= 0.999f)
            for (int ch = 0; ch < numChannels; ++ch)
                lastBandSamples[(size_t) (ch * numBands + b)] = processed[ch][numSamples - 1];
    }
}

void OrvaneAudioProcessor::writeLiveValuesToActivePreset() noexcept
{
    // The active preset follows the live amounts, gains and wet. Writing once a
    // block, after the last sample, leaves the preset exactly where it would be
    // after a write per sample.
    writeActivePreset ([this] (Preset& active)
    {
        for (int b = 0; b < numBands; ++b)
        {
            const auto& band = liveState.bands[b];

            for (int m = 0; m < numSlots; ++m)
                if (ModuleSlots::slotRuns (band.slotTypes[m], numChannels))
                    store (active.moduleValues[b][m], band.moduleValueRamps[m].getCurrentValue());

            store (active.bandGains[b], band.gainRamp.getCurrentValue());
        }

        store (active.wet, liveState.wetRamp.getCurrentValue());
    });
}

void OrvaneAudioProcessor::feedAnalyser (const juce::AudioBuffer<float>& output) noexcept
{
    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        float sum = 0.0f;

        for (int ch = 0; ch < numChannels; ++ch)
            sum += output.getSample (ch, i);

        analyser.pushAnalyserSample (numChannels > 1 ? sum / (float) numChannels : sum);
    }
}

} // namespace orvane
