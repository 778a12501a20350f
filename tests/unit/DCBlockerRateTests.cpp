// The DC blocker as the processor runs it: its corner must follow the rate the
// bands are processed at, so that an offset decays at the same speed in
// milliseconds whether Quality oversamples or not.

#include "ProcessorFixture.h"

#include <cmath>
#include <vector>

namespace orvane::test
{
namespace
{

struct DcDecayCase
{
    double hostRate;
    bool quality;
};

class DCBlockerInTheProcessor : public ProcessorFixture,
                                public ::testing::WithParamInterface<DcDecayCase>
{
protected:
    /** Channel 0 of the output while the Low band's first slot adds an offset of
        +0.5 to silence, from the moment the slot is filled. */
    std::vector<float> renderOffsetOnSilence (double hostRate, bool quality, double seconds)
    {
        constexpr int blockSize = 512;
        prepare (hostRate, blockSize);

        // After preparing: a fresh instance turns Quality off at high host rates.
        set ("oversampling", quality ? 1.0f : 0.0f);
        processSilence (4, blockSize);

        set (ParameterIds::moduleValue (0, 0), 1.0f);   // the DC module's largest offset, +0.5
        set (ParameterIds::moduleType (0, 0), (float) ModuleType::dc);

        std::vector<float> output;
        juce::AudioBuffer<float> buffer (2, blockSize);

        while ((double) output.size() < seconds * hostRate)
        {
            buffer.clear();
            process (buffer);
            output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }

        return output;
    }
};

TEST_P (DCBlockerInTheProcessor, AnOffsetDecaysWithTheFiveHertzTimeConstantAtEitherProcessingRate)
{
    const auto [hostRate, quality] = GetParam();
    const auto output = renderOffsetOnSilence (hostRate, quality, 0.1);
    ASSERT_EQ (engine.dspOversampled(), quality);

    size_t onset = 0;

    while (onset < output.size() && std::abs (output[onset]) < 0.1f)
        ++onset;

    ASSERT_LT (onset, output.size()) << "the offset never reached the output";

    // Well after the onset (and the down-sampler's ringing), 10 ms take the offset
    // down by exp (-31.5 * 0.01) when the blocker runs at the processing rate; at
    // the host rate while oversampling it would fall twice as fast.
    const auto start = onset + (size_t) (0.02 * hostRate);
    const auto tenMs = (size_t) std::lround (0.01 * hostRate);
    const auto decay = (double) output[start + tenMs] / (double) output[start];

    EXPECT_NEAR (decay, std::exp (-0.315), 1.0e-3) << "at " << output[start] << " after 20 ms";
    EXPECT_NEAR (output[start], 0.5 * std::exp (-31.5 * 0.02), 0.01) << "20 ms after the onset";
}

INSTANTIATE_TEST_SUITE_P (RatesAndQuality, DCBlockerInTheProcessor,
                          ::testing::Values (DcDecayCase { 44100.0, false }, DcDecayCase { 44100.0, true },
                                             DcDecayCase { 48000.0, false }, DcDecayCase { 48000.0, true },
                                             DcDecayCase { 96000.0, false }, DcDecayCase { 96000.0, true }),
                          [] (const auto& testInfo)
                          {
                              return std::to_string ((int) testInfo.param.hostRate) + "Hz_Quality" + (testInfo.param.quality ? "On" : "Off");
                          });

TEST_F (DCBlockerInTheProcessor, SwitchingQualityMidDecayKeepsItsSpeed)
{
    // The blocker's states survive the switch, and its corner moves with the rate.
    auto output = renderOffsetOnSilence (48000.0, false, 0.05);

    set ("oversampling", 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);

    for (int block = 0; block < 5; ++block)
    {
        buffer.clear();
        process (buffer);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
    }

    ASSERT_TRUE (engine.dspOversampled());

    // The last 10 ms, well after the switch and the down-sampler's delay.
    const auto end = output.size() - 1;
    const auto decay = (double) output[end] / (double) output[end - 480];
    EXPECT_NEAR (decay, std::exp (-0.315), 1.0e-3);
}

} // namespace
} // namespace orvane::test
