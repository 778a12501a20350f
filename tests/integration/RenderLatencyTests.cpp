// orvane-host render with the built bundle: Quality adds latency, and the host
// must take it out again, so that a render with Quality on lines up with the
// same render with Quality off sample for sample.

#include <host/WavFile.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct ImpulseCase
{
    double rate;
    int blockSize;
    int impulseAt;   // the centre of the click in a one-second input
};

std::string caseName (const ::testing::TestParamInfo<ImpulseCase>& info)
{
    const auto& c = info.param;
    return std::to_string ((int) c.rate) + "Hz_block" + std::to_string (c.blockSize) + "_at" + std::to_string (c.impulseAt);
}

/** The index of the sample with the largest magnitude on channel 0. */
int peakIndex (const juce::AudioBuffer<float>& samples)
{
    const auto* data = samples.getReadPointer (0);
    return (int) (std::max_element (data, data + samples.getNumSamples(),
                                    [] (float a, float b) { return std::abs (a) < std::abs (b); })
                  - data);
}

class RenderLatency : public ::testing::TestWithParam<ImpulseCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (directory.createDirectory().wasOk());
        const auto c = GetParam();
        orvane::host::Audio click;
        click.sampleRate = c.rate;
        click.samples.setSize (2, (int) c.rate);
        click.samples.clear();

        // An impulse band-limited to an eighth of the rate (a Hann-windowed sinc).
        // The oversampler's half-band filters are not linear-phase: close to the top
        // of the band their delay differs from the one reported, and the peak of a
        // full-band impulse would move for that reason alone.
        for (int k = -clickHalfLength; k <= clickHalfLength; ++k)
        {
            const auto x = juce::MathConstants<double>::pi * k / 4.0;
            const auto sinc = k == 0 ? 1.0 : std::sin (x) / x;
            const auto window = 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * k / (clickHalfLength + 1));

            for (int ch = 0; ch < 2; ++ch)
                click.samples.setSample (ch, c.impulseAt + k, (float) (0.25 * sinc * window));
        }

        orvane::host::writeWav (input, click, true);
    }

    static constexpr int clickHalfLength = 32;

    /** Renders the click with Quality on or off and returns the host's report and the output. */
    std::pair<juce::String, orvane::host::Audio> render (bool quality)
    {
        const auto output = directory.getChildFile (quality ? "on.wav" : "off.wav");
        juce::ChildProcess host;
        const juce::StringArray command { ORVANE_HOST, "render", ORVANE_VST3_BUNDLE,
                                          input.getFullPathName(), output.getFullPathName(), "--float",
                                          "--block", juce::String (GetParam().blockSize),
                                          "--set", quality ? "oversampling=1" : "oversampling=0" };

        if (! host.start (command))
            ADD_FAILURE() << "cannot start " << ORVANE_HOST;

        const auto report = host.readAllProcessOutput();
        EXPECT_TRUE (host.waitForProcessToFinish (60000));
        EXPECT_EQ (host.getExitCode(), 0u) << report;
        return { report, orvane::host::readWav (output) };
    }

    void TearDown() override { directory.deleteRecursively(); }

    const juce::File directory = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                     .getNonexistentChildFile ("orvane-render-latency", "", false);
    const juce::File input = directory.getChildFile ("impulse.wav");
};

TEST_P (RenderLatency, AnImpulseLandsOnTheSameSampleWithQualityOnAndOff)
{
    const auto c = GetParam();
    const auto [reportOff, off] = render (false);
    const auto [reportOn, on] = render (true);
    const auto length = (int) c.rate;

    ASSERT_EQ (off.samples.getNumSamples(), length) << "the output is as long as the input";
    ASSERT_EQ (on.samples.getNumSamples(), length) << "the output is as long as the input";
    EXPECT_TRUE (reportOff.contains ("latency: none reported")) << reportOff;
    EXPECT_GT (reportOn.fromFirstOccurrenceOf ("latency: ", false, false).getIntValue(), 0) << reportOn;

    // The crossovers delay the click a little in both renders, but the same.
    const auto peakOff = peakIndex (off.samples);
    EXPECT_NEAR (peakOff, c.impulseAt, clickHalfLength);
    EXPECT_EQ (peakIndex (on.samples), peakOff) << reportOn;

    // And the whole response lines up, not just its peak: shifted by a sample
    // either way, the Quality-on render differs a hundred times more.
    const auto difference = [&] (int shift)
    {
        double sum = 0.0;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 1; i < length - 1; ++i)
                sum += juce::square ((double) on.samples.getSample (ch, i + shift) - off.samples.getSample (ch, i));

        return sum;
    };

    EXPECT_LT (difference (0), 0.01 * difference (-1));
    EXPECT_LT (difference (0), 0.01 * difference (1));
}

INSTANTIATE_TEST_SUITE_P (RatesBlocksAndPositions, RenderLatency,
                          ::testing::Values (ImpulseCase { 48000.0, 512, 100 },
                                             ImpulseCase { 48000.0, 512, 1536 },      // on a block boundary
                                             ImpulseCase { 44100.0, 100, 22050 },     // an odd block size
                                             ImpulseCase { 48000.0, 512, 47960 }),    // in the last block: only the tail holds its end
                          caseName);

} // namespace
