// The built Orvane.vst3 in a host as strict as Ardour: the values the plug-in
// sets on its own behalf must reach the host the way the VST3 rules say, and a
// session saved and reopened must come back as it was.

#include "StrictHostFixture.h"

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>

namespace orvane::strict
{
namespace
{

using namespace std::chrono_literals;

std::string asText (const std::vector<char>& bytes) { return { bytes.begin(), bytes.end() }; }

//==============================================================================
/** Where the host offers its run loop. Ardour offers it only to an open editor,
    through its IPlugFrame: with no editor open, a plug-in reaches the host's UI
    thread only when the host next calls it there. */
enum class RunLoopOffer { onTheHostContext, onlyToAnEditor };

const auto bothRunLoopOffers = ::testing::Values (RunLoopOffer::onTheHostContext, RunLoopOffer::onlyToAnEditor);

void PrintTo (RunLoopOffer offer, std::ostream* out)
{
    *out << (offer == RunLoopOffer::onTheHostContext ? "RunLoopOnTheHostContext" : "NoRunLoopOnTheHostContext");
}

/** Names only Ardour's arrangement, so the other one keeps the names it had. */
std::string nameOf (RunLoopOffer offer)
{
    return offer == RunLoopOffer::onlyToAnEditor ? "_NoRunLoopOnTheHostContext" : "";
}

/** A sequence runs in every way a host may set an instance up: the component
    handler set before or after connecting, a sample rate below or above the one
    at which a fresh instance turns Quality off, and the run loop offered on the
    host context or not. */
using HostSetUp = std::tuple<HandlerOrder, double, RunLoopOffer>;

const auto bothHandlerOrders = ::testing::Values (HandlerOrder::beforeConnect, HandlerOrder::afterConnect);

const auto everyHostSetUp = ::testing::Combine (bothHandlerOrders, ::testing::Values (48000.0, 96000.0), bothRunLoopOffers);

std::string nameOf (const HostSetUp& setUp)
{
    const auto [order, rate, offer] = setUp;
    return std::string (nameOf (order)) + "_" + std::to_string ((int) (rate / 1000.0)) + "kHz" + nameOf (offer);
}

template <typename Sequence>
class SequenceTest : public StrictHostTest,
                     public ::testing::WithParamInterface<std::tuple<Sequence, HostSetUp>>
{
protected:
    SequenceTest()
    {
        std::tie (handlerOrder, sampleRate, runLoopOffer) = std::get<1> (this->GetParam());
        host.getContext().offerRunLoop (runLoopOffer == RunLoopOffer::onTheHostContext);
    }

    RunLoopOffer runLoopOffer = RunLoopOffer::onTheHostContext;

    const Sequence& sequence() const    { return std::get<0> (this->GetParam()); }

public:
    static std::string name (const ::testing::TestParamInfo<std::tuple<Sequence, HostSetUp>>& info)
    {
        return std::string (std::get<0> (info.param).name) + "_" + nameOf (std::get<1> (info.param));
    }
};

//==============================================================================
struct Session
{
    const char* name;
    std::function<void (StrictHost&, StrictInstance&)> userActions;
};

void PrintTo (const Session& session, std::ostream* out) { *out << session.name; }

using SavedSessions = SequenceTest<Session>;

TEST_P (SavedSessions, ReopenWithEveryValueAndTheSameSavedState)
{
    auto& original = keep (makeRunningInstance());
    sequence().userActions (host, original);
    runFor (host, original);

    const auto before = original.getParameters().allShown();
    const auto latencyBefore = original.shownLatency();
    const auto saved = original.save();

    auto& reopened = keep (makeInstance());
    reopened.start (sampleRate, blockSize);
    reopened.restore (saved);
    runFor (host, reopened);

    // A restored state that changes the latency takes effect in the processor, and
    // with no run loop of the host's the plug-in can report it only from inside
    // the host's next call on its UI thread: here the host makes one, as Ardour
    // does when it saves the session.
    if (runLoopOffer == RunLoopOffer::onlyToAnEditor)
        reopened.save();

    host.pump (1000ms);   // whatever the plug-in leaves for the UI thread's timers
    runFor (host, reopened);

    for (auto& info : reopened.getParameters().getInfos())
        EXPECT_NEAR (reopened.getParameters().shown (info.id), before.at (info.id), 1e-6) << info.title;

    EXPECT_EQ (reopened.shownLatency(), latencyBefore) << "the host's latency differs after reopening";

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

    // Reopening changes the latency: a fresh instance at 48 kHz starts with Quality on.
    { "QualityOff",
      [] (StrictHost&, StrictInstance& instance) { setAllFromHost (instance, { { "oversampling", 0.0 }, { "b3gain", 0.8 } }); } },

    { "PresetBEdited",
      [] (StrictHost& host, StrictInstance& instance)
      {
          instance.setFromHost ("ab", 1.0);
          runFor (host, instance);
          setAllFromHost (instance, { { "b0m0id", gainType }, { "b0m0val", 0.7 }, { "b1cross", 0.4 }, { "b3gain", 0.8 } });
      } },
};

INSTANTIATE_TEST_SUITE_P (Orvane, SavedSessions, ::testing::Combine (::testing::ValuesIn (sessions), everyHostSetUp),
                          SavedSessions::name);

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

using HostControlChanges = SequenceTest<HostControlChange>;

TEST_P (HostControlChanges, ReachTheHostWithoutEditsWithinASecond)
{
    const auto& change = sequence();
    auto& instance = keep (makeRunningInstance());
    setAllFromHost (instance, change.before);
    runFor (host, instance);

    const auto editsBefore = instance.numberOfEditsFromThePlugIn();
    change.change (instance);

    for (int block = 0; block < 20 && ! isShown (instance, change.shownAfter); ++block)
    {
        instance.process (blockSize);
        host.pump (50ms);
    }

    expectAllShown (instance, change.shownAfter, "did not reach the host within a second");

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

INSTANTIATE_TEST_SUITE_P (Orvane, HostControlChanges, ::testing::Combine (::testing::ValuesIn (hostControlChanges), everyHostSetUp),
                          HostControlChanges::name);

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

using AudioThreadChanges = SequenceTest<AudioThreadChange>;

TEST_P (AudioThreadChanges, ReachTheHostWithinOneCallAndTheLatencyWithinASecond)
{
    const auto& change = sequence();
    auto& instance = keep (makeRunningInstance());

    // Quality starts off at high rates; the oversampler's latency is the same at any rate.
    instance.setFromHost ("oversampling", 1.0);
    runFor (host, instance);
    host.pump (1000ms, [&] { return instance.shownLatency() > 0; });
    const auto latencyWithQuality = instance.shownLatency();
    ASSERT_GT (latencyWithQuality, 0) << "Quality on shows no latency, so the latency cases show nothing";

    setAllFromHost (instance, change.before);
    runFor (host, instance);

    instance.automate (change.automated.first, change.automated.second);
    ASSERT_EQ (instance.process (blockSize), Steinberg::kResultOk);

    expectAllShown (instance, change.shownAfterOneCall, "was not reported by the process call that changed it");

    if (change.qualityAfter.has_value())
    {
        // With no run loop of the host's, the plug-in can tell the host of the new
        // latency only from inside a call the host makes on its UI thread, and an
        // idle host makes none: here it makes the one Ardour makes when it saves
        // the session.
        if (runLoopOffer == RunLoopOffer::onlyToAnEditor)
            instance.save();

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

INSTANTIATE_TEST_SUITE_P (Orvane, AudioThreadChanges, ::testing::Combine (::testing::ValuesIn (audioThreadChanges), everyHostSetUp),
                          AudioThreadChanges::name);

//==============================================================================
/** A fresh instance at a high rate turns Quality off when the host prepares it.
    The host must see that as it sees any value the plug-in sets itself: shown
    by its first block, with no edit and no restart where the host cannot take one. */
struct FreshStart
{
    const char* name;
    double sampleRate;
    bool qualityOn;
};

void PrintTo (const FreshStart& start, std::ostream* out) { *out << start.name; }

class FreshInstances : public StrictHostTest,
                       public ::testing::WithParamInterface<std::tuple<FreshStart, HandlerOrder, RunLoopOffer>>
{
protected:
    FreshInstances()
    {
        sampleRate = std::get<0> (GetParam()).sampleRate;
        handlerOrder = std::get<1> (GetParam());
        host.getContext().offerRunLoop (std::get<2> (GetParam()) == RunLoopOffer::onTheHostContext);
    }
};

TEST_P (FreshInstances, ShowTheirQualityAndLatencyAfterTheFirstBlock)
{
    const auto& start = std::get<0> (GetParam());
    auto& instance = keep (makeRunningInstance());

    EXPECT_NEAR (instance.shown ("oversampling"), start.qualityOn ? 1.0 : 0.0, 1e-6)
        << "the host does not show the Quality the instance runs with";

    if (start.qualityOn)
        EXPECT_GT (instance.shownLatency(), 0) << "the host does not show the oversampler's latency";
    else
        EXPECT_EQ (instance.shownLatency(), 0) << "the host shows a latency that Quality off does not have";

    EXPECT_EQ (instance.numberOfEditsFromThePlugIn(), 0) << "the plug-in announced its own start as the user's edit";
}

const FreshStart freshStarts[] = {
    { "At48kHz", 48000.0, true },
    { "At60kHz", 60000.0, true },
    { "At96kHz", 96000.0, false },
};

INSTANTIATE_TEST_SUITE_P (Orvane, FreshInstances,
                          ::testing::Combine (::testing::ValuesIn (freshStarts), bothHandlerOrders, bothRunLoopOffers),
                          [] (const auto& info)
                          {
                              return std::string (std::get<0> (info.param).name) + "_" + nameOf (std::get<1> (info.param))
                                       + nameOf (std::get<2> (info.param));
                          });

} // namespace
} // namespace orvane::strict
