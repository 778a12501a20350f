// Hosts that break the VST3 rules around process: no setupProcessing, more
// samples than announced, missing buffers. The plug-in may answer with silence,
// a pass-through or ordinary processing, but it must never crash or write
// anything but finite, bounded samples; a block longer than it can take comes
// out as silence, and the parameter changes it carries still count. The misuses
// that may crash run each in a child process, so a crash shows up as that
// case's failure.

#include "StrictHostFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>

namespace orvane::strict
{
namespace
{

using namespace Steinberg;

/** What a misuse must leave in the host's output buffers. */
enum class Output
{
    sane,      // finite and bounded: silence, a pass-through or processed audio
    silence    // a block too long for the plug-in: zeros, whatever the buffers held before
};

struct Misuse
{
    const char* name;
    bool announceProcessing;                  // whether setupProcessing comes before activation
    int numSamples;
    std::function<void (StereoBlock&)> breakBuffers;
    Output output = Output::sane;
};

void PrintTo (const Misuse& misuse, std::ostream* out) { *out << misuse.name; }

constexpr int announcedBlockSize = 256;

/** Runs one misuse and exits: 0 if the plug-in survived it sanely, 1 if not. */
[[noreturn]] void runAndExit (const Misuse& misuse)
{
    bool sane = true;
    const auto fail = [&sane] (const std::string& why) { std::cerr << why << '\n'; sane = false; };

    StrictHost host;

    {
        StrictInstance instance (host, VstModule::open (ORVANE_VST3_BUNDLE));

        if (misuse.announceProcessing)
            instance.start (StrictHostTest::defaultSampleRate, announcedBlockSize);
        else
            instance.startWithoutSetup();

        for (int call = 0; call < 3; ++call)
        {
            StereoBlock buffers (misuse.numSamples);

            for (auto& channel : buffers.input)
                std::fill (channel.begin(), channel.end(), 0.25f);

            // A host's buffers hold whatever was there before: what the plug-in
            // leaves unwritten must show.
            if (misuse.output == Output::silence)
                for (auto& channel : buffers.output)
                    std::fill (channel.begin(), channel.end(), std::numeric_limits<float>::quiet_NaN());

            misuse.breakBuffers (buffers);
            const auto result = instance.process (buffers.data);

            if (result != kResultOk && result != kResultFalse)
                fail ("process returned " + std::to_string (result));

            const auto wrong = [&misuse] (float x)
            {
                return misuse.output == Output::silence ? x != 0.0f : ! std::isfinite (x) || std::abs (x) > 4.0f;
            };

            for (auto& channel : buffers.output)
                if (const auto bad = std::find_if (channel.begin(), channel.end(), wrong); bad != channel.end())
                    fail ("output sample " + std::to_string (bad - channel.begin()) + " is " + std::to_string (*bad));
        }

        // A host keeps going after such a call: the plug-in must still process properly.
        StereoBlock proper (announcedBlockSize);

        if (instance.process (proper.data) != kResultOk)
            fail ("an ordinary process call after the misuse failed");
    }

    // The host holds the plug-in to its rules here as in every other test.
    for (auto& fault : host.faultsOfThePlugIn())
        fail (fault);

    std::_Exit (sane ? 0 : 1);
}

class MisbehavingHosts : public ::testing::TestWithParam<Misuse> {};

TEST_P (MisbehavingHosts, NeverCrashThePlugIn)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (runAndExit (GetParam()), ::testing::ExitedWithCode (0), "");
}

const Misuse misuses[] = {
    { "NoSetupProcessing", false, 512, [] (StereoBlock&) {} },
    { "MoreSamplesThanAnnounced", true, 4 * announcedBlockSize, [] (StereoBlock&) {}, Output::silence },
    { "NoBusesAtAll", true, announcedBlockSize,
      [] (StereoBlock& b) { b.data.numInputs = b.data.numOutputs = 0; b.data.inputs = b.data.outputs = nullptr; } },
    { "NoInputBus", true, announcedBlockSize, [] (StereoBlock& b) { b.data.numInputs = 0; b.data.inputs = nullptr; } },
    { "NoOutputBus", true, announcedBlockSize, [] (StereoBlock& b) { b.data.numOutputs = 0; b.data.outputs = nullptr; } },
    { "NullChannelArrays", true, announcedBlockSize,
      [] (StereoBlock& b) { b.inputBus.channelBuffers32 = nullptr; b.outputBus.channelBuffers32 = nullptr; } },
    { "NullChannelInAnArray", true, announcedBlockSize, [] (StereoBlock& b) { b.inputChannels[1] = b.outputChannels[1] = nullptr; } },
    { "MonoBusesForAStereoLayout", true, announcedBlockSize, [] (StereoBlock& b) { b.inputBus.numChannels = b.outputBus.numChannels = 1; } },
    { "NoSetupAndMoreThanTheDefaultBlock", false, 4096, [] (StereoBlock&) {}, Output::silence },
};

INSTANTIATE_TEST_SUITE_P (Orvane, MisbehavingHosts, ::testing::ValuesIn (misuses),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A host sends each parameter change once, in the block where it happens: one
    dropped with a block that was too long is lost for good. */
struct OverLongBlock
{
    const char* name;
    bool announceProcessing;
    int numSamples;
};

void PrintTo (const OverLongBlock& block, std::ostream* out) { *out << block.name; }

class OverLongBlocks : public StrictHostTest, public ::testing::WithParamInterface<OverLongBlock> {};

TEST_P (OverLongBlocks, KeepTheParameterChangesTheyCarry)
{
    const auto& block = GetParam();
    auto& instance = keep (makeInstance());

    if (block.announceProcessing)
        instance.start (defaultSampleRate, announcedBlockSize);
    else
        instance.startWithoutSetup();

    instance.automate ("wet", 0.3);
    StereoBlock buffers (block.numSamples);
    instance.process (buffers.data);

    // The saved state is what the processor took in; a fresh instance shows it.
    auto& reopened = keep (makeInstance());
    reopened.start (defaultSampleRate, announcedBlockSize);
    reopened.restore (instance.save());

    EXPECT_NEAR (reopened.controllerValue ("wet"), 0.3, 1e-6) << "the over-long block's change of wet was lost";
}

const OverLongBlock overLongBlocks[] = {
    { "MoreSamplesThanAnnounced", true, 4 * announcedBlockSize },
    { "NoSetupAndMoreThanTheDefaultBlock", false, 4096 },
};

INSTANTIATE_TEST_SUITE_P (Orvane, OverLongBlocks, ::testing::ValuesIn (overLongBlocks),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace orvane::strict
