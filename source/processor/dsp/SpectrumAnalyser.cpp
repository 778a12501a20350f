#include "SpectrumAnalyser.h"
#include "FrequencyAxis.h"
#include "RaisedCosine.h"

#include <cmath>

namespace orvane
{

SpectrumAnalyser::SpectrumAnalyser() = default;

void SpectrumAnalyser::resetAnalyser() noexcept
{
    std::fill_n (analyserFifo, blockSize, 0.0f);
    analyserFifoIndex = 0;

    if (! analyserBlockReady.load (std::memory_order_acquire))
        std::fill_n (analyserData, 2 * blockSize, 0.0f);
}

void SpectrumAnalyser::computeSpectrum (int framesSinceLast, int hostSampleRate) noexcept
{
    if (! analyserBlockReady.load (std::memory_order_acquire))
        return;

    jassert (framesSinceLast >= 1 && hostSampleRate > 0);

    analyserWindow.multiplyWithWindowingTable (analyserData, (size_t) blockSize);
    analyserFFT.performFrequencyOnlyForwardTransform (analyserData, false);

    // A centred sine of amplitude 1 reads 512 through the normalised window.
    constexpr float magnitudeToGain = 1.0f / 512.0f;
    constexpr float floorDb = -48.0f;
    constexpr float silenceDb = -100.0f;
    constexpr float octavesOnAxis = 9.965784f;  // log2 (1000)

    const auto decay = std::pow (0.8f, (float) framesSinceLast);
    const auto drop = 0.04f * (float) framesSinceLast;

    for (int i = 0; i < numLevels; ++i)
    {
        const auto t = (float) i / (float) numLevels;
        const auto frequency = normalisedFrequencyToHz (t);
        const auto bin = juce::jlimit (0.0f, (float) nyquistBin,
                                       frequency * (float) blockSize / (float) hostSampleRate);

        // Raised-cosine blend between the two bins either side of the point.
        const auto lowerBin = std::floor (bin);
        const auto upperBin = std::ceil (bin);
        const auto weight = (float) ((1.0 - std::cos ((double) (bin - lowerBin) * (double) raisedCosineHalfTurn)) / 2.0);

        // Typical mixes fall by about 4.5 dB per octave; tilting by as much keeps
        // their display level, with the middle of the axis at 0 dB.
        const auto tiltDb = ((double) t - 0.5) * 4.5 * (double) octavesOnAxis;
        const auto tiltGain = (float) std::pow (10.0, tiltDb * 0.05);

        const auto lower = tiltGain * analyserData[(int) lowerBin] * magnitudeToGain;
        const auto upper = tiltGain * analyserData[(int) upperBin] * magnitudeToGain;
        const auto db = (1.0f - weight) * juce::Decibels::gainToDecibels (lower, silenceDb)
                      + weight * juce::Decibels::gainToDecibels (upper, silenceDb);
        const auto level = (juce::jlimit (floorDb, 0.0f, db) - floorDb) / -floorDb;

        const auto decayed = decay * spectrumLevels[i] - drop;
        const auto next = std::isnan (level) ? decayed : juce::jmax (decayed, level);

        // An infinite bin can make the level NaN, and the decayed peak alone then
        // falls below 0; the editor is promised levels within 0 to 1.
        spectrumLevels[i] = std::isfinite (next) ? juce::jlimit (0.0f, 1.0f, next) : 0.0f;
    }
}

} // namespace orvane
