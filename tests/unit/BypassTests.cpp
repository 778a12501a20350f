/*
 * Checks the processor's bypassed path. With oversampling on, bypass delays the input by the
 * reported latency, stays aligned across blocks of any length, and carries on from the last
 * processed block. With oversampling off, bypass passes samples unchanged, except that a NaN comes
 * out as zero. Each test prepares the fixture and then feeds ramps through processBlockBypassed.
 */
#include "ProcessorFixture.h"

namespace orvane::test
{
namespace
{

juce::AudioBuffer<float> ramp (int channels, int length, float start)
{
    juce::AudioBuffer<float> buffer (channels, length);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            buffer.setSample (ch, i, start + 0.001f * (float) i + 0.5f * (float) ch);

    return buffer;
}

using HostBypass = ProcessorFixture;

TEST_F (HostBypass, DelaysTheInputByTheReportedLatencyAcrossBlocks)
{
    prepare (48000.0, 64);
    const auto latency = processor.getLatencySamples();
    // A zero latency would turn the check below into a plain identity test, so the test stops here
    // instead.
    ASSERT_GT (latency, 0);

    // The signal continues across blocks of different lengths, some shorter than the latency.
    juce::AudioBuffer<float> whole = ramp (2, 200, 0.1f);
    juce::AudioBuffer<float> output (2, 200);
    int position = 0;

    // The lengths sum to 200, which fills output exactly. The blocks of 2 and 1 are shorter than
    // the latency, so delayed samples must be carried over several calls.
    for (const auto length : { 64, 2, 1, 50, 64, 19 })
    {
        juce::AudioBuffer<float> block (2, length);

        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, whole, ch, position, length);

        juce::MidiBuffer midi;
        processor.processBlockBypassed (block, midi);

        for (int ch = 0; ch < 2; ++ch)
            output.copyFrom (ch, position, block, ch, 0, length);

        position += length;
    }

    // The first latency samples are zero, and after them sample i is input sample i - latency.
    // ASSERT stops at the first mismatch, and the streamed message names its channel and index.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < position; ++i)
            ASSERT_EQ (output.getSample (ch, i), i < latency ? 0.0f : whole.getSample (ch, i - latency)) << ch << ' ' << i;
}

TEST_F (HostBypass, ContinuesWhereTheProcessedBlocksLeftOff)
{
    prepare (48000.0, 64);
    const auto latency = processor.getLatencySamples();

    auto processed = ramp (2, 64, 0.2f);
    process (processed);
    // This is a second copy of the input, because process overwrote processed with its output.
    const auto lastInput = ramp (2, 64, 0.2f);

    auto bypassed = ramp (2, 64, 0.9f);
    juce::MidiBuffer midi;
    processor.processBlockBypassed (bypassed, midi);

    // With a latency of 10, bypassed sample 0 must equal input sample 54, so the delay runs on
    // without a gap over the switch to bypass.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < latency; ++i)
            EXPECT_EQ (bypassed.getSample (ch, i), lastInput.getSample (ch, 64 - latency + i));
}

TEST_F (HostBypass, PassesTheSignalUntouchedWithoutLatency)
{
    // Oversampling is switched off before prepare, so the prepared latency is already zero.
    set ("oversampling", 0.0f);
    prepare (48000.0, 64);
    ASSERT_EQ (processor.getLatencySamples(), 0);

    const auto input = ramp (2, 64, 0.3f);
    auto buffer = input;
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
}

TEST_F (HostBypass, FollowsTheOversamplingSwitchAndNeverPassesNonFiniteSamples)
{
    prepare (48000.0, 64);
    // Here the switch comes after prepare, so bypass must follow the new setting without another
    // prepare.
    set ("oversampling", 0.0f);

    auto buffer = ramp (2, 64, 0.3f);
    buffer.setSample (1, 5, std::numeric_limits<float>::quiet_NaN());
    const auto input = buffer;
    juce::MidiBuffer midi;
    processor.processBlockBypassed (buffer, midi);

    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (buffer.getSample (0, 10), input.getSample (0, 10));
    // The NaN put at channel 1, sample 5 comes out as zero, while a finite sample elsewhere passes
    // unchanged.
    EXPECT_EQ (buffer.getSample (1, 5), 0.0f);
}

} // namespace
} // namespace orvane::test
