// The built Orvane.vst3 in a host as strict as Ardour: the values the plug-in
// sets on its own behalf must reach the host the way the VST3 rules say, and a
// session saved and reopened must come back as it was.

#include "StrictHostFixture.h"

#include <cmath>
#include <functional>
#include <optional>

namespace orvane::strict
{
namespace
{

using namespace std::chrono_literals;

constexpr double gainType = 13.0 / 16.0;    // the Gain module's normalised type
constexpr double asymType = 4.0 / 16.0;

using Settings = std::vector<std::pair<const char*, double>>;

void setAllFromHost (StrictInstance& instance, const Settings& settings)
{
    for (auto& [id, value] : settings)
        instance.setFromHost (id, value);
}

std::string asText (const std::vector<char>& bytes) { return { bytes.begin(), bytes.end() }; }

/** Lets the host run as it does between user actions: a few audio blocks and its UI thread. */
void runFor (StrictHost& host, StrictInstance& instance, int blocks = 4)
{
    for (int i = 0; i < blocks; ++i)
    {
        instance.process (StrictHostTest::blockSize);
        host.pump (20ms);
    }
}

//==============================================================================
struct Session
{
    const char* name;
    std::function<void (StrictHost&, StrictInstance&)> userActions;
};

void PrintTo (const Session& session, std::ostream* out) { *out << session.name; }

class SavedSessions : public StrictHostTest, public ::testing::WithParamInterface<Session> {};

TEST_P (SavedSessions, ReopenWithEveryValueAndTheSameSavedState)
{
    auto& original = keep (makeRunningInstance());
    GetParam().userActions (host, original);
    runFor (host, original);

    const auto before = original.getParameters().allShown();
    const auto saved = original.save();

    auto& reopened = keep (makeInstance());
    reopened.start (sampleRate, blockSize);
    reopened.restore (saved);
    runFor (host, reopened);
    host.pump (1000ms);   // whatever the plug-in leaves for the UI thread's timers
    runFor (host, reopened);

    for (auto& info : reopened.getParameters().getInfos())
        EXPECT_NEAR (reopened.getParameters().shown (info.id), before.at (info.id), 1e-6) << info.title;

    EXPECT_EQ (asText (reopened.save().componentState), asText (saved.componentState))
        << "the plug-in's saved state changed on reopening";
}

const Session sessions[] = {
    { "EditsOnly",
      [] (StrictHost&, StrictInstance& instance)
      {
          setAllFromHost (instance, { { "b1m2id", asymType }, { "b1m2val", 0.35 }, { "b2cross", 0.7 }, { "b0mute", 1.0 } });
      } },

    { "ProgramChangeThenEdits",
      [] (StrictHost& host, StrictInstance& instance)
      {
          const auto program = instance.programChange();
          instance.setFromHost (program.id, 3.0 / program.stepCount);
          runFor (host, instance);
          setAllFromHost (instance, { { "b0m0id", gainType }, { "b0m0val", 0.7 }, { "b2gain", 0.25 }, { "wet", 0.6 } });
      } },

    { "PresetBEdited",
      [] (StrictHost& host, StrictInstance& instance)
      {
          instance.setFromHost ("ab", 1.0);
          runFor (host, instance);
          setAllFromHost (instance, { { "b0m0id", gainType }, { "b0m0val", 0.7 }, { "b1cross", 0.4 }, { "b3gain", 0.8 } });
      } },
};

INSTANTIATE_TEST_SUITE_P (Orvane, SavedSessions, ::testing::ValuesIn (sessions),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A change the user makes through the host's own controls, on its UI thread,
    with no editor open. What the plug-in sets in answer is not the user's edit:
    the host must learn of it by a re-read or the process call's output changes,
    never by performEdit, which it would send back to the processor later. */
struct HostControlChange
{
    const char* name;
    Settings before;
    std::function<void (StrictInstance&)> change;
    Settings shownAfter;
};

void PrintTo (const HostControlChange& change, std::ostream* out) { *out << change.name; }

class HostControlChanges : public StrictHostTest, public ::testing::WithParamInterface<HostControlChange> {};

TEST_P (HostControlChanges, ReachTheHostWithoutEditsWithinASecond)
{
    const auto& change = GetParam();
    auto& instance = keep (makeRunningInstance());
    setAllFromHost (instance, change.before);
    runFor (host, instance);

    const auto editsBefore = instance.numberOfEditsFromThePlugIn();
    change.change (instance);

    const auto allShown = [&]
    {
        for (auto& [id, expected] : change.shownAfter)
            if (std::abs (instance.shown (id) - expected) > 1e-6)
                return false;

        return true;
    };

    for (int block = 0; block < 20 && ! allShown(); ++block)
    {
        instance.process (blockSize);
        host.pump (50ms);
    }

    for (auto& [id, expected] : change.shownAfter)
        EXPECT_NEAR (instance.shown (id), expected, 1e-6) << id << " did not reach the host within a second";

    EXPECT_EQ (instance.numberOfEditsFromThePlugIn(), editsBefore)
        << "the plug-in announced values it set in answer to the host as the user's edits";
}

const HostControlChange hostControlChanges[] = {
    { "ProgramFromThePresetMenu",
      { { "b0m0id", asymType }, { "b0m0val", 0.8 }, { "wet", 0.6 } },
      [] (StrictInstance& instance)
      {
          const auto program = instance.programChange();
          instance.setFromHost (program.id, 5.0 / program.stepCount);
      },
      { { "b0m0id", 0.0 }, { "b0m0val", 0.0 }, { "wet", 1.0 } } },

    { "ABSwitch",
      { { "b0m0id", asymType }, { "b0m0val", 0.8 }, { "b1gain", 0.3 } },
      [] (StrictInstance& instance) { instance.setFromHost ("ab", 1.0); },
      { { "b0m0id", 0.0 }, { "b0m0val", 0.0 }, { "b1gain", 0.5 } } },

    { "UnmuteResetsTheGain",
      { { "b1gain", 0.0 }, { "b1mute", 1.0 } },
      [] (StrictInstance& instance) { instance.setFromHost ("b1mute", 0.0); },
      { { "b1gain", 0.5 } } },
};

INSTANTIATE_TEST_SUITE_P (Orvane, HostControlChanges, ::testing::ValuesIn (hostControlChanges),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
/** A change the host makes inside a process call, with no editor open. */
struct AudioThreadChange
{
    const char* name;
    Settings before;                       // set by the user beforehand, on the UI thread
    std::pair<const char*, double> automated;
    Settings shownAfterOneCall;            // what the plug-in sets in answer
    std::optional<bool> qualityAfter;      // whose latency the host must show within a second
};

void PrintTo (const AudioThreadChange& change, std::ostream* out) { *out << change.name; }

class AudioThreadChanges : public StrictHostTest, public ::testing::WithParamInterface<AudioThreadChange> {};

TEST_P (AudioThreadChanges, ReachTheHostWithinOneCallAndTheLatencyWithinASecond)
{
    const auto& change = GetParam();
    auto& instance = keep (makeRunningInstance());
    const auto latencyWithQuality = instance.shownLatency();
    ASSERT_GT (latencyWithQuality, 0) << "Quality starts on, with the oversampler's latency";

    setAllFromHost (instance, change.before);
    runFor (host, instance);

    instance.automate (change.automated.first, change.automated.second);
    ASSERT_EQ (instance.process (blockSize), Steinberg::kResultOk);

    for (auto& [id, expected] : change.shownAfterOneCall)
        EXPECT_NEAR (instance.shown (id), expected, 1e-6) << id << " was not reported by the process call that changed it";

    if (change.qualityAfter.has_value())
    {
        const auto expectedLatency = *change.qualityAfter ? latencyWithQuality : 0;
        host.pump (1000ms, [&] { return instance.shownLatency() == expectedLatency; });
        EXPECT_EQ (instance.shownLatency(), expectedLatency) << "the host's latency did not follow within a second";
    }
}

const AudioThreadChange audioThreadChanges[] = {
    { "ABSwitchLoadsPresetB",
      { { "b0m0id", asymType }, { "b0m0val", 0.8 }, { "b1gain", 0.3 }, { "b2cross", 0.6 }, { "wet", 0.6 } },
      { "ab", 1.0 },
      { { "b0m0id", 0.0 }, { "b0m0val", 0.0 }, { "b1gain", 0.5 }, { "b2cross", 0.5 }, { "wet", 1.0 } } },

    { "UnmuteResetsTheGain",
      { { "b1gain", 0.0 }, { "b1mute", 1.0 } },
      { "b1mute", 0.0 },
      { { "b1gain", 0.5 } } },

    { "QualityOff",
      {},
      { "oversampling", 0.0 },
      {},
      false },

    { "QualityBackOn",
      { { "oversampling", 0.0 } },
      { "oversampling", 1.0 },
      {},
      true },
};

INSTANTIATE_TEST_SUITE_P (Orvane, AudioThreadChanges, ::testing::ValuesIn (audioThreadChanges),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace orvane::strict
