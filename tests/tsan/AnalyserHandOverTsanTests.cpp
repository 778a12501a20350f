#include "processor/dsp/SpectrumAnalyser.h"

#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <thread>

namespace orvane
{
namespace
{

/** The audio thread pushes blocks that alternate between two tones, now and
    then restarting collection as a re-preparation would; the message thread
    analyses every block it is handed, as the editor's timer does.

    Built with -fsanitize=thread this catches any unordered access to the
    block. Without the sanitizer it still catches a torn block: one that mixes
    samples of two pushed blocks shows both tones at once.
*/
TEST (AnalyserHandOver, AudioAndMessageThreadsNeverShareTheBlock)
{
    constexpr int sampleRate = 44100;
    constexpr int blockSize = SpectrumAnalyser::blockSize;
    constexpr double lowTone = 500.0, highTone = 5000.0;
    constexpr int lowPoint = 154, highPoint = 264;  // 502.4 Hz and 5.02 kHz
    constexpr int blocksWanted = 200;
    constexpr long maxPushes = 200'000'000;

    SpectrumAnalyser analyser;
    std::atomic<int> blocksAnalysed { 0 };
    std::atomic<bool> audioFinished { false };
    int tornBlocks = 0, blocksWithoutTone = 0;

    std::thread audio ([&]
    {
        // Blocks stay aligned to multiples of blockSize pushes since the last
        // reset, whether they are handed over or dropped.
        for (long pushed = 0; pushed < maxPushes && blocksAnalysed.load() < blocksWanted; ++pushed)
        {
            const auto blockIndex = pushed / blockSize;

            if (pushed % blockSize == 0 && blockIndex % 37 == 36)
                analyser.resetAnalyser();

            const auto frequency = blockIndex % 2 == 0 ? lowTone : highTone;
            analyser.pushAnalyserSample ((float) (0.5 * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) pushed / sampleRate)));
        }

        audioFinished = true;
    });

    while (! audioFinished.load())
    {
        if (! analyser.analyserBlockReady.load (std::memory_order_acquire))
        {
            std::this_thread::yield();
            continue;
        }

        // Enough ticks to wipe the previous peaks, so each block stands alone.
        analyser.computeSpectrum (100, sampleRate);

        const auto* levels = analyser.getSpectrumLevels();
        const auto low = levels[lowPoint] > 0.5f, high = levels[highPoint] > 0.5f;
        tornBlocks += (low && high) ? 1 : 0;
        blocksWithoutTone += (! low && ! high) ? 1 : 0;

        analyser.analyserBlockReady.store (false, std::memory_order_release);
        ++blocksAnalysed;
    }

    audio.join();

    EXPECT_GE (blocksAnalysed.load(), blocksWanted);
    EXPECT_EQ (tornBlocks, 0);
    EXPECT_EQ (blocksWithoutTone, 0);
}

} // namespace
} // namespace orvane
