// Process calls other than an ordinary block on the audio thread: calls on the
// host's UI thread (hosts that render offline there, validators), calls that
// only flush parameter changes and blocks too long for the plug-in. What the
// plug-in sets in answer to the changes such a call carries must reach the host
// as it does from any other call, with no edit, and no restart may come from
// inside a call on the UI thread.

#include "StrictHostFixture.h"

#include <functional>
#include <optional>

namespace orvane::strict
{
namespace
{

using namespace std::chrono_literals;

// Preset A edited away from B, which still holds the plug-in's defaults.
const Settings presetAEdited { { "b0m0id", asymType }, { "b0m0val", 0.8 }, { "b1gain", 0.3 }, { "wet", 0.6 } };
const Settings presetBShown { { "b0m0id", 0.0 }, { "b0m0val", 0.0 }, { "b1gain", 0.5 }, { "wet", 1.0 } };

//==============================================================================
/** A change that reaches the plug-in in a process call on the host's UI thread. */
struct UiThreadChange
{
    const char* name;
    Settings before;                          // set by the user beforehand
    std::pair<const char*, double> automated;
    Settings shownAfter;                      // what the plug-in sets in answer
    std::optional<bool> qualityAfter;         // whose latency the host must show
};

void PrintTo (const UiThreadChange& change, std::ostream* out) { *out << change.name; }

class ProcessCallsOnTheUiThread : public StrictHostTest, public ::testing::WithParamInterface<UiThreadChange> {};

TEST_P (ProcessCallsOnTheUiThread, ReachTheHostAtItsNextDeliveryWithoutARestartFromInside)
{
    const auto& change = GetParam();
    auto& instance = keep (makeRunningInstance());
    setAllFromHost (instance, change.before);
    runFor (host, instance);
    const auto latencyWithQuality = instance.shownLatency();
    ASSERT_GT (latencyWithQuality, 0) << "Quality on shows no latency, so the latency case shows nothing";

    const auto editsBefore = instance.numberOfEditsFromThePlugIn();
    instance.automate (change.automated.first, change.automated.second);

    // The host renders on its UI thread and runs its loop in between.
    const auto renderOnTheUiThread = [&]
    {
        StereoBlock block (blockSize);
        ASSERT_EQ (instance.process (block.data, StrictInstance::ProcessThread::ui), Steinberg::kResultOk);
        host.pump (50ms);
    };

    const auto expectedLatency = change.qualityAfter.value_or (true) ? latencyWithQuality : 0;
    const auto followed = [&] { return isShown (instance, change.shownAfter) && instance.shownLatency() == expectedLatency; };

    for (int call = 0; call < 20 && ! followed(); ++call)
        renderOnTheUiThread();

    EXPECT_TRUE (host.getThreadCheck().callsRefused().empty()) << "the plug-in restarted from inside the host's process call";
    expectAllShown (instance, change.shownAfter, "did not reach the host within a second");
    EXPECT_EQ (instance.shownLatency(), expectedLatency) << "the host's latency did not follow within a second";
    EXPECT_EQ (instance.numberOfEditsFromThePlugIn(), editsBefore)
        << "the plug-in announced values it set in answer to the host as the user's edits";

    // Once the host has them, later calls must not ask it to re-read them again.
    const auto restartsAfter = instance.numberOfRestartsFromThePlugIn();

    for (int call = 0; call < 5; ++call)
        renderOnTheUiThread();

    EXPECT_EQ (instance.numberOfRestartsFromThePlugIn(), restartsAfter)
        << "the plug-in keeps asking the host to re-read what it already has";
}

const UiThreadChange uiThreadChanges[] = {
    { "QualityOff", {}, { "oversampling", 0.0 }, { { "oversampling", 0.0 } }, false },
    { "ABSwitchLoadsPresetB", presetAEdited, { "ab", 1.0 }, presetBShown },
    { "UnmuteResetsTheGain", { { "b1gain", 0.0 }, { "b1mute", 1.0 } }, { "b1mute", 0.0 }, { { "b1gain", 0.5 } } },
};

INSTANTIATE_TEST_SUITE_P (Orvane, ProcessCallsOnTheUiThread, ::testing::ValuesIn (uiThreadChanges),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A process call in which the plug-in processes no block of audio. */
struct CallWithoutABlock
{
    const char* name;
    int numSamples;
    std::function<void (StereoBlock&)> shape;
};

void PrintTo (const CallWithoutABlock& call, std::ostream* out) { *out << call.name; }

class CallsWithoutABlock : public StrictHostTest, public ::testing::WithParamInterface<CallWithoutABlock> {};

TEST_P (CallsWithoutABlock, HandBackWhatTheirChangesSet)
{
    auto& instance = keep (makeRunningInstance());
    setAllFromHost (instance, presetAEdited);
    runFor (host, instance);
    const auto editsBefore = instance.numberOfEditsFromThePlugIn();

    instance.automate ("ab", 1.0);
    StereoBlock block (GetParam().numSamples);
    GetParam().shape (block);
    ASSERT_EQ (instance.process (block.data), Steinberg::kResultOk);

    expectAllShown (instance, presetBShown, "was not reported by the process call that changed it");
    EXPECT_EQ (instance.numberOfEditsFromThePlugIn(), editsBefore)
        << "the plug-in announced values it set in answer to the host as the user's edits";
}

const CallWithoutABlock callsWithoutABlock[] = {
    // Hosts flush parameter changes while the transport is stopped: no samples, no buses.
    { "ParameterFlush", 0,
      [] (StereoBlock& b) { b.data.numInputs = b.data.numOutputs = 0; b.data.inputs = b.data.outputs = nullptr; } },
    { "BlockLongerThanAnnounced", 4 * StrictHostTest::blockSize, [] (StereoBlock&) {} },
};

INSTANTIATE_TEST_SUITE_P (Orvane, CallsWithoutABlock, ::testing::ValuesIn (callsWithoutABlock),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace orvane::strict
