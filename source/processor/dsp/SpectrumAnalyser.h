#pragma once

#include <juce_dsp/juce_dsp.h>
#include <algorithm>
#include <atomic>

namespace orvane
{

/** Collects the mono output on the audio thread and turns it, on the message
    thread, into 330 display levels on the 20 Hz to 20 kHz log axis, with a tilt
    of 4.5 dB per octave, a floor at -48 dB and a falling peak display.

    Hand-over: the audio thread owns the FIFO. The block in analyserData belongs
    to the audio thread while analyserBlockReady is false and to the message
    thread while it is true. Each side takes the block with an acquire load and
    gives it back with a release store, so neither ever waits and the two never
    touch the block at the same time.

    The editor's side of the protocol is:
    @code
    if (analyser.analyserBlockReady.load (std::memory_order_acquire))
    {
        analyser.computeSpectrum (ticks, sampleRate);
        copy (analyser.getSpectrumLevels());
        analyser.analyserBlockReady.store (false, std::memory_order_release);
    }
    @endcode

    Everything is allocated at construction; pushAnalyserSample() and
    resetAnalyser() never allocate, lock or wait.
*/
class SpectrumAnalyser
{
public:
    static constexpr int fftOrder = 10;
    static constexpr int blockSize = 1 << fftOrder;
    static constexpr int numLevels = 330;

    /** Starts with an empty FIFO, a zeroed block and all levels at 0. */
    SpectrumAnalyser();

    /** Appends one output sample (the mean over the channels). Audio thread.

        The block is handed over when the sample after a full FIFO arrives; if
        the message thread still holds the previous block, the full FIFO is
        dropped whole. Either way collection restarts with this sample.
    */
    void pushAnalyserSample (float sample) noexcept
    {
        if (analyserFifoIndex >= blockSize)
        {
            if (! analyserBlockReady.load (std::memory_order_acquire))
            {
                std::copy_n (analyserFifo, blockSize, analyserData);
                std::fill_n (analyserData + blockSize, blockSize, 0.0f);
                analyserBlockReady.store (true, std::memory_order_release);
            }

            analyserFifoIndex = 0;
        }

        analyserFifo[analyserFifoIndex++] = sample;
    }

    /** Restarts collection from an empty FIFO. Called when the DSP is prepared,
        by the audio thread or while no audio is running.

        A block already handed over is left with the message thread, which may
        be analysing it right now; only a block still owned by the audio side
        is cleared.
    */
    void resetAnalyser() noexcept;

    /** Turns the handed-over block into new spectrumLevels. Message thread.

        framesSinceLast is the number of editor ticks since the previous call
        (1 or more); the peaks fall by 0.8 ^ n and 0.04 * n. hostSampleRate is
        the host's rate, never the oversampled one, since the analyser is fed
        one value per host sample.

        Does nothing unless analyserBlockReady is set: without the flag the
        block may be in the middle of being written. The flag is left set; the
        caller lowers it once it has read the levels.
    */
    void computeSpectrum (int framesSinceLast, int hostSampleRate) noexcept;

    /** The 330 display levels, 0 to 1; level i belongs to position i / 330 of
        the frequency axis. Message thread.
    */
    const float* getSpectrumLevels() const noexcept { return spectrumLevels; }

    /** True from a hand-over until the message thread has used the block. */
    std::atomic<bool> analyserBlockReady { false };

private:
    static constexpr int nyquistBin = blockSize / 2;

    float analyserFifo[blockSize] {};
    float analyserData[2 * blockSize] {};  // the FFT works in place on twice the block
    int analyserFifoIndex = 0;
    juce::dsp::FFT analyserFFT { fftOrder };
    juce::dsp::WindowingFunction<float> analyserWindow { (size_t) blockSize,
                                                          juce::dsp::WindowingFunction<float>::hann,
                                                          true };
    float spectrumLevels[numLevels] {};

    JUCE_DECLARE_NON_COPYABLE (SpectrumAnalyser)
};

} // namespace orvane
