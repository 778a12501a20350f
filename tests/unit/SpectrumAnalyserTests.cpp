#include "processor/dsp/SpectrumAnalyser.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace orvane
{
namespace
{

constexpr int blockSize = SpectrumAnalyser::blockSize;
constexpr int numLevels = SpectrumAnalyser::numLevels;

using Signal = std::function<float (int)>;

/** The frequency of display point i: 20 Hz to 20 kHz, logarithmic. */
double pointFrequency (int i) { return 20.0 * std::pow (1000.0, i / (double) numLevels); }

/** The display tilt: 4.5 dB per octave, 0 dB in the middle of the axis. */
double tiltDb (double frequency) { return 4.5 * std::log2 (frequency / pointFrequency (numLevels / 2)); }

double levelOfDb (double db) { return (juce::jlimit (-48.0, 0.0, db) + 48.0) / 48.0; }

Signal sine (double frequency, double amplitude, int sampleRate)
{
    return [=] (int n) { return (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * frequency * n / sampleRate)); };
}

Signal constant (float value) { return [=] (int) { return value; }; }

/** Pushes the signal until the analyser hands a block over. */
void handOver (SpectrumAnalyser& analyser, const Signal& signal)
{
    for (int n = 0; ! analyser.analyserBlockReady.load(); ++n)
    {
        ASSERT_LE (n, blockSize) << "no hand-over";
        analyser.pushAnalyserSample (signal (n));
    }
}

/** Plays the editor's part: analyses the handed-over block, copies the levels
    and gives the block back.
*/
std::vector<float> analyseHandedOverBlock (SpectrumAnalyser& analyser, int ticks, int sampleRate)
{
    EXPECT_TRUE (analyser.analyserBlockReady.load()) << "no block handed over";
    analyser.computeSpectrum (ticks, sampleRate);
    const auto* levels = analyser.getSpectrumLevels();
    std::vector<float> copy (levels, levels + numLevels);
    analyser.analyserBlockReady.store (false);
    return copy;
}

class SpectrumAnalyserTest : public ::testing::Test
{
protected:
    std::vector<float> analyseHandedOverBlock (int ticks, int sampleRate)
    {
        return orvane::analyseHandedOverBlock (analyser, ticks, sampleRate);
    }

    std::vector<float> analyse (const Signal& signal, int ticks = 1, int sampleRate = 44100)
    {
        handOver (analyser, signal);
        return analyseHandedOverBlock (ticks, sampleRate);
    }

    SpectrumAnalyser analyser;
};

//==============================================================================
TEST_F (SpectrumAnalyserTest, HandsOverOnTheSampleAfterAFullFifo)
{
    for (int n = 0; n < blockSize; ++n)
        analyser.pushAnalyserSample (0.0f);

    EXPECT_FALSE (analyser.analyserBlockReady.load());

    analyser.pushAnalyserSample (0.0f);
    EXPECT_TRUE (analyser.analyserBlockReady.load());
}

TEST_F (SpectrumAnalyserTest, FullFifoWhileTheBlockIsHeldIsDroppedWhole)
{
    const auto tone = sine (1000.0, 0.5, 44100);
    const auto tonePoint = 186;  // 981.6 Hz

    for (int n = 0; n <= blockSize; ++n)   // a silent block and the sample that hands it over
        analyser.pushAnalyserSample (0.0f);

    for (int n = 0; n < blockSize; ++n)    // tone until the FIFO is full, and one more that drops it
        analyser.pushAnalyserSample (tone (n));

    // The held block is still the silent one.
    EXPECT_EQ (analyseHandedOverBlock (1, 44100)[tonePoint], 0.0f);

    // Collection restarted with the sample that caused the drop: the next
    // hand-over comes a whole block later, holding the tone.
    for (int n = 0; n < blockSize - 1; ++n)
        analyser.pushAnalyserSample (tone (n));

    EXPECT_FALSE (analyser.analyserBlockReady.load());
    analyser.pushAnalyserSample (0.0f);
    ASSERT_TRUE (analyser.analyserBlockReady.load());
    EXPECT_GT (analyseHandedOverBlock (1, 44100)[tonePoint], 0.5f);
}

TEST_F (SpectrumAnalyserTest, ResetEmptiesTheFifo)
{
    for (int n = 0; n < 700; ++n)
        analyser.pushAnalyserSample (sine (1000.0, 0.5, 44100) (n));

    analyser.resetAnalyser();

    for (int n = 0; n < blockSize; ++n)
        analyser.pushAnalyserSample (0.0f);

    EXPECT_FALSE (analyser.analyserBlockReady.load());
    analyser.pushAnalyserSample (0.0f);

    for (auto level : analyseHandedOverBlock (1, 44100))
        ASSERT_EQ (level, 0.0f);
}

TEST_F (SpectrumAnalyserTest, ResetLeavesAHandedOverBlockToTheEditor)
{
    handOver (analyser, sine (1000.0, 0.5, 44100));
    analyser.resetAnalyser();

    ASSERT_TRUE (analyser.analyserBlockReady.load());
    EXPECT_GT (analyseHandedOverBlock (1, 44100)[186], 0.5f);
}

TEST_F (SpectrumAnalyserTest, WithoutAHandedOverBlockComputingChangesNothing)
{
    const auto levels = analyse (sine (1000.0, 0.5, 44100));

    analyser.computeSpectrum (1, 44100);  // flag down: the block is not ours

    EXPECT_EQ (std::vector<float> (analyser.getSpectrumLevels(), analyser.getSpectrumLevels() + numLevels), levels);
}

//==============================================================================
struct ToneCase
{
    int sampleRate;
    int point;
    double displayDb;  // where the tone should sit on the display, tilt included
};

class SpectrumAnalyserTone : public SpectrumAnalyserTest,
                             public ::testing::WithParamInterface<ToneCase> {};

TEST_P (SpectrumAnalyserTone, LandsOnItsPointAtItsLevel)
{
    const auto c = GetParam();
    const auto frequency = pointFrequency (c.point);
    const auto amplitude = juce::Decibels::decibelsToGain (c.displayDb - tiltDb (frequency));

    const auto levels = analyse (sine (frequency, amplitude, c.sampleRate), 1, c.sampleRate);

    // Between bin centres the Hann window's scalloping costs up to 1.42 dB.
    EXPECT_GE (levels[(size_t) c.point], levelOfDb (c.displayDb - 1.6));
    EXPECT_LE (levels[(size_t) c.point], levelOfDb (c.displayDb + 0.1));

    for (int i = 0; i < numLevels; ++i)
    {
        if (std::abs (std::log2 (pointFrequency (i) / frequency)) > 2.0)
        {
            EXPECT_EQ (levels[(size_t) i], 0.0f) << "point " << i << " lies two octaves away";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (RatesAndPoints, SpectrumAnalyserTone,
                          ::testing::Values (ToneCase { 44100, 120, -20.0 },
                                             ToneCase { 44100, 165, -10.0 },
                                             ToneCase { 48000, 250, -30.0 },
                                             ToneCase { 96000, 300, -6.0 },
                                             ToneCase { 32000, 200, -24.0 }));

TEST_F (SpectrumAnalyserTest, PointsAboveNyquistReadTheNyquistBin)
{
    // At 32 kHz the points from 16 kHz up lie beyond the last bin. A tone at
    // Nyquist puts all its energy, twice the amplitude, in that bin alone.
    constexpr int sampleRate = 32000;
    const auto amplitude = 0.01;
    const auto levels = analyse ([=] (int n) { return (float) (n % 2 == 0 ? amplitude : -amplitude); }, 1, sampleRate);

    int pointsAbove = 0;

    for (int i = 0; i < numLevels; ++i)
    {
        const auto frequency = pointFrequency (i);

        if (frequency >= sampleRate / 2)
        {
            ++pointsAbove;
            EXPECT_NEAR (levels[(size_t) i], levelOfDb (juce::Decibels::gainToDecibels (2.0 * amplitude) + tiltDb (frequency)), 1e-4)
                << "point " << i;
        }
    }

    EXPECT_GT (pointsAbove, 5);
}

//==============================================================================
class SpectrumAnalyserPeakFall : public SpectrumAnalyserTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P (SpectrumAnalyserPeakFall, SilenceLetsEachPeakFallByDecayAndDrop)
{
    const auto ticks = GetParam();
    const auto peaks = analyse (sine (3000.0, 0.9, 44100));
    const auto fallen = analyse (constant (0.0f), ticks);

    for (int i = 0; i < numLevels; ++i)
    {
        const auto expected = std::pow (0.8, ticks) * peaks[(size_t) i] - 0.04 * ticks;
        EXPECT_NEAR (fallen[(size_t) i], juce::jmax (0.0, expected), 1e-6) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Ticks, SpectrumAnalyserPeakFall, ::testing::Values (1, 2, 3, 7));

TEST_F (SpectrumAnalyserTest, SilenceFromTheStartReadsTheFloor)
{
    for (auto level : analyse (constant (0.0f)))
        EXPECT_EQ (level, 0.0f);
}

TEST_F (SpectrumAnalyserTest, ANewLevelAboveTheFallingPeakReplacesItAtOnce)
{
    const auto quiet = sine (500.0, 0.05, 44100);
    const auto loud = sine (500.0, 0.8, 44100);

    // The reference sees the same samples but never shows the quiet block.
    SpectrumAnalyser fresh;
    handOver (fresh, quiet);
    fresh.analyserBlockReady.store (false);
    handOver (fresh, loud);
    const auto loudAlone = orvane::analyseHandedOverBlock (fresh, 1, 44100);

    const auto peaks = analyse (quiet);
    const auto renewed = analyse (loud);

    for (int i = 0; i < numLevels; ++i)
    {
        const auto fallen = 0.8f * peaks[(size_t) i] - 0.04f;
        EXPECT_NEAR (renewed[(size_t) i], juce::jmax (fallen, loudAlone[(size_t) i]), 1e-6f) << "point " << i;
    }
}

TEST (SpectrumAnalyser, NonFiniteOrHugeInputKeepsLevelsWithinRange)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const auto biggest = std::numeric_limits<float>::max();
    const auto tone = sine (2000.0, 0.5, 44100);

    struct Case
    {
        const char* name;
        Signal block;
        int sampleRate;
    };

    const Case cases[] {
        { "NaN", constant (nan), 44100 },
        { "+inf", constant (inf), 44100 },
        { "tone with one -inf", [=] (int n) { return n == 500 ? -inf : tone (n); }, 44100 },
        { "tone with one NaN", [=] (int n) { return n == 500 ? nan : tone (n); }, 44100 },
        { "tone of 1e30", sine (2000.0, 1.0e30, 44100), 44100 },
        { "largest float", constant (biggest), 44100 },
        // The points above Nyquist read its bin alone; infinite, it makes their level NaN.
        { "largest float at Nyquist", [=] (int n) { return n % 2 == 0 ? biggest : -biggest; }, 32000 },
    };

    for (const auto& c : cases)
    {
        SpectrumAnalyser fresh;
        handOver (fresh, c.block);

        for (auto level : orvane::analyseHandedOverBlock (fresh, 1, c.sampleRate))
            ASSERT_TRUE (std::isfinite (level) && level >= 0.0f && level <= 1.0f) << c.name << ": " << level;
    }
}

} // namespace
} // namespace orvane
