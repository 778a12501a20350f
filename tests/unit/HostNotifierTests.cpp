#include "ComponentHandlerStub.h"
#include "EditControllerStub.h"
#include "ProcessorFixture.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/gui/iplugview.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace orvane::test
{
namespace
{

using namespace Steinberg;

/** Stands in for the framework's edit controller: it hears the processor as a
    listener, which the framework turns into edits or output parameter changes,
    and keeps the values that the host re-reads. */
struct FakeEditController : juce::AudioProcessorListener, EditControllerStub
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        heard[index] = value;
        heardOn.insert (std::this_thread::get_id());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }

    tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue value) override { values[id] = value; return kResultOk; }
    Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID id) override                { return values[id]; }

    std::mutex mutex;
    std::map<int, float> heard;
    std::set<std::thread::id> heardOn;
    std::map<Vst::ParamID, Vst::ParamValue> values;
    int latencyChanges = 0;
};

/** A Linux host's run loop, offered by its host application object; the test ticks its timers. */
struct FakeRunLoop : Unowned<Linux::IRunLoop>
{
    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler*, Linux::FileDescriptor) override { return kResultOk; }
    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler*) override                     { return kResultOk; }
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval) override { timers.insert (handler); return kResultOk; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override                    { timers.erase (handler); return kResultOk; }

    void tick() { for (auto* timer : timers) timer->onTimer(); }

    std::set<Linux::ITimerHandler*> timers;
};

struct FakeHostApplication : Unowned<FUnknown>
{
    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (interfaceId, Linux::IRunLoop_iid))
        {
            *obj = static_cast<Linux::IRunLoop*> (&runLoop);
            return kResultOk;
        }

        return Unowned::queryInterface (interfaceId, obj);
    }

    FakeRunLoop runLoop;
};

/** The processor as the VST3 wrapper holds it, with the test thread as the host's UI thread. */
class Vst3HostNotification : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        processor.setIComponentHandler (&handler);
        processor.addListener (&controller);
    }

    void TearDown() override
    {
        processor.setIHostApplication (nullptr);
        processor.removeListener (&controller);
        processor.setIComponentHandler (nullptr);
    }

    static Vst::ParamID vst3IdOf (int index) { return (Vst::ParamID) ParameterIds::vst3Id (ParameterIds::all()[index]); }

    /** Every value the host re-read is the processor's own. */
    void expectRereadValuesMatchTheProcessor()
    {
        for (int index = 0; index < ParameterIds::numParameters; ++index)
        {
            if (auto found = controller.values.find (vst3IdOf (index)); found != controller.values.end())
                EXPECT_FLOAT_EQ ((float) found->second, processor.getParameters()[index]->getValue()) << ParameterIds::all()[index];
        }
    }

    /** The ids of the parameters the controller heard. */
    std::set<juce::String> heardIds()
    {
        const std::lock_guard<std::mutex> lock (controller.mutex);
        std::set<juce::String> names;

        for (const auto& entry : controller.heard)
            names.insert (ParameterIds::all()[entry.first]);

        return names;
    }

    FakeComponentHandler handler;
    FakeEditController controller;
    FakeHostApplication host;
};

//==============================================================================
void hostSets (OrvaneAudioProcessor& p, const char* id, float normalisedValue)
{
    p.parameters.getParameter (id)->setValueNotifyingHost (normalisedValue);
}

struct HostCallCase
{
    const char* name;
    std::function<void (OrvaneAudioProcessor&)> prepare;   // before the host's call
    std::function<void (OrvaneAudioProcessor&)> hostCall;
    int reread;               // one parameter the host must re-read
    float rereadValue;
    const char* heardAlone;   // the only parameter the controller may hear (the one the host set), or nullptr
    bool restartWaits = false; // true where the host may hold its own locks during the call
};

class ValuesSetInAnswerToTheHost : public Vst3HostNotification,
                                   public ::testing::WithParamInterface<HostCallCase> {};

TEST_P (ValuesSetInAnswerToTheHost, AreReReadOnceTheCallEndsAndNeverEdits)
{
    const auto& c = GetParam();
    c.prepare (processor);
    controller.heard.clear();
    controller.values.clear();
    handler.restarts.clear();

    c.hostCall (processor);
    EXPECT_EQ (handler.edits.load(), 0);

    if (c.restartWaits)
    {
        EXPECT_TRUE (handler.restarts.empty()) << "Ardour 7 would wait for its own process lock here, forever";
        engine.deliverToHost();
    }

    ASSERT_EQ (handler.restarts.size(), 1u);
    EXPECT_EQ (handler.restarts[0], (int32) Vst::kParamValuesChanged);

    ASSERT_EQ (controller.values.count (vst3IdOf (c.reread)), 1u);
    EXPECT_FLOAT_EQ ((float) controller.values[vst3IdOf (c.reread)], c.rereadValue);
    expectRereadValuesMatchTheProcessor();

    for (const auto& [index, value] : controller.heard)
        EXPECT_TRUE (c.heardAlone != nullptr && ParameterIds::all()[index] == c.heardAlone) << ParameterIds::all()[index];
}

const HostCallCase hostCallCases[] = {
    { "ABSwitch",
      [] (OrvaneAudioProcessor& p) { store (p.presets[1].moduleValues[2][1], 0.75f); },
      [] (OrvaneAudioProcessor& p) { hostSets (p, "ab", 1.0f); },
      ParameterIds::moduleValueIndex (2, 1), 0.75f, "ab" },

    { "ProgramChange",
      [] (OrvaneAudioProcessor& p) { store (p.programs[3].bandGains[2], 0.3f); },
      [] (OrvaneAudioProcessor& p) { p.setCurrentProgram (3); },
      ParameterIds::gainIndex (2), 0.3f, nullptr, true },

    { "Unmute",
      [] (OrvaneAudioProcessor& p) { hostSets (p, "b1gain", 0.0f); hostSets (p, "b1mute", 1.0f); },
      [] (OrvaneAudioProcessor& p) { hostSets (p, "b1mute", 0.0f); },
      ParameterIds::gainIndex (1), 0.5f, "b1mute" },

    { "StateRestoreWithBActive",
      [] (OrvaneAudioProcessor&) {},
      [] (OrvaneAudioProcessor& p)
      {
          OrvaneAudioProcessor source;
          hostSets (source, "ab", 1.0f);
          hostSets (source, "b0m0val", 0.625f);
          juce::MemoryBlock saved;
          source.getStateInformation (saved);
          p.setStateInformation (saved.getData(), (int) saved.getSize());
      },
      ParameterIds::moduleValueIndex (0, 0), 0.625f, nullptr },
};

INSTANTIATE_TEST_SUITE_P (Orvane, ValuesSetInAnswerToTheHost, ::testing::ValuesIn (hostCallCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST_F (Vst3HostNotification, ValuesAnAutomatedSwitchSetGoBackWithTheSameBlock)
{
    prepare();
    store (processor.presets[1].moduleValues[2][1], 0.75f);
    controller.heard.clear();

    // The host's automation reaches the processor on the audio thread, before
    // the block it belongs to; the framework keeps back what the controller
    // hears there and hands it to the host with that block.
    std::map<int, float> heardBeforeTheBlock;

    std::thread audio ([&]
    {
        set ("ab", 1.0f);

        {
            const std::lock_guard<std::mutex> lock (controller.mutex);
            heardBeforeTheBlock = controller.heard;
        }

        processSilence (1);
    });
    audio.join();

    EXPECT_EQ (heardBeforeTheBlock.count (ParameterIds::moduleValueIndex (2, 1)), 0u);
    EXPECT_EQ (controller.heard.size(), 41u) << "ab and the forty values it loaded";
    EXPECT_FLOAT_EQ (controller.heard.at (ParameterIds::moduleValueIndex (2, 1)), 0.75f);
    EXPECT_EQ (controller.heardOn.count (std::this_thread::get_id()), 0u);
    EXPECT_EQ (handler.edits.load(), 0);
    EXPECT_TRUE (handler.restarts.empty());

    // On the host's thread they are re-read as well, for hosts that do not show
    // what comes back from processing.
    engine.deliverToHost();
    EXPECT_EQ (handler.restarts, std::vector<int32> { Vst::kParamValuesChanged });
    EXPECT_FLOAT_EQ ((float) controller.values[vst3IdOf (ParameterIds::moduleValueIndex (2, 1))], 0.75f);
    expectRereadValuesMatchTheProcessor();

    // Once passed on, they are not passed on again, and never reach the processor's own handling.
    controller.heard.clear();
    processSilence (1);
    EXPECT_TRUE (controller.heard.empty());

    for (int index = 0; index < ParameterIds::numParameters; ++index)
        EXPECT_FALSE (engine.isPending (index)) << ParameterIds::all()[index];
}

TEST_F (Vst3HostNotification, AProgramsValuesGoBackWithTheNextBlock)
{
    prepare();
    store (processor.programs[3].bandGains[2], 0.3f);
    processor.setCurrentProgram (3);
    controller.heard.clear();

    // Until its restart can be delivered, the host learns of the program's
    // values as output parameter changes of the next block.
    std::thread audio ([&] { processSilence (1); });
    audio.join();

    ASSERT_EQ (controller.heard.count (ParameterIds::gainIndex (2)), 1u);
    EXPECT_FLOAT_EQ (controller.heard.at (ParameterIds::gainIndex (2)), 0.3f);
    EXPECT_EQ (controller.heardOn.count (std::this_thread::get_id()), 0u);
    EXPECT_EQ (handler.edits.load(), 0);
}

TEST_F (Vst3HostNotification, AProgramsValuesInABlockOnTheHostsThreadAreReReadNotHeard)
{
    // Hosts that render offline may process on their UI thread, where the
    // framework's controller would turn whatever it hears into edits.
    prepare();
    store (processor.programs[3].bandGains[2], 0.3f);
    processor.setCurrentProgram (3);
    controller.heard.clear();

    processSilence (1);

    EXPECT_TRUE (heardIds().empty()) << "the controller heard values waiting to be announced, and would make them edits";
    EXPECT_EQ (handler.edits.load(), 0);

    engine.deliverToHost();
    EXPECT_EQ (handler.restarts, std::vector<int32> { Vst::kParamValuesChanged });
    EXPECT_FLOAT_EQ ((float) controller.values[vst3IdOf (ParameterIds::gainIndex (2))], 0.3f);
}

TEST_F (Vst3HostNotification, ALatencyChangedDuringPlaybackRestartsFromTheHostsRunLoop)
{
    processor.setIHostApplication (&host);
    ASSERT_EQ (host.runLoop.timers.size(), 1u);

    prepare (48000.0, 256);
    ASSERT_GT (processor.getLatencySamples(), 0);
    handler.restarts.clear();

    std::thread audio ([this]
    {
        set ("oversampling", 0.0f);
        processSilence (1, 256);
    });
    audio.join();

    EXPECT_GT (processor.getLatencySamples(), 0) << "the latency changes on the host's thread only";
    EXPECT_TRUE (handler.restarts.empty());

    host.runLoop.tick();

    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (handler.restarts, std::vector<int32> { Vst::kLatencyChanged });
    EXPECT_EQ (handler.offThreadCalls.load(), 0);
    EXPECT_EQ (controller.latencyChanges, 0) << "the framework would restart from its own thread";
}

TEST_F (Vst3HostNotification, ALatencyChangedByTheHostRestartsWhenItsCallEnds)
{
    prepare (48000.0, 256);
    handler.restarts.clear();

    set ("oversampling", 0.0f);

    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (handler.restarts, std::vector<int32> { Vst::kLatencyChanged });
}

TEST_F (Vst3HostNotification, ARereadWaitsForAHandlerTheHostSetsLater)
{
    // A host may set its component handler after connecting the controller;
    // until then, values are written into the controller on JUCE's thread.
    processor.setIComponentHandler (nullptr);
    prepare();
    set ("ab", 1.0f);
    processSilence (1);
    engine.deliverToHost();

    processor.setIComponentHandler (&handler);
    engine.deliverToHost();

    EXPECT_EQ (handler.restarts, std::vector<int32> { Vst::kParamValuesChanged });
    expectRereadValuesMatchTheProcessor();
}

TEST_F (Vst3HostNotification, TheRunLoopTimerLeavesWithTheProcessor)
{
    {
        OrvaneAudioProcessor another;
        another.setIHostApplication (&host);
        ASSERT_EQ (host.runLoop.timers.size(), 1u);
    }

    EXPECT_TRUE (host.runLoop.timers.empty());
}

/** A host call inside which some restarts must wait: Ardour answers a latency
    restart by deactivating and reactivating the processor, which must not
    happen inside its own setActive or setState. */
struct RestrictedCallCase
{
    const char* name;
    std::function<void (OrvaneAudioProcessor&)> prepare;   // before the host's call
    std::function<void (OrvaneAudioProcessor&)> hostCall;
    std::vector<int32> restartsDuringTheCall;
    std::vector<int32> restartsAtTheNextDelivery;
};

void PrintTo (const RestrictedCallCase& c, std::ostream* out) { *out << c.name; }

class RestartsInsideTheHostsOwnCalls : public Vst3HostNotification,
                                       public ::testing::WithParamInterface<RestrictedCallCase> {};

/** The host's setActive (true) after announcing this rate. */
void activateAt (OrvaneAudioProcessor& p, double rate)
{
    p.setPlayConfigDetails (2, 2, rate, 256);
    p.prepareToPlay (rate, 256);
}

TEST_P (RestartsInsideTheHostsOwnCalls, WaitForTheNextDelivery)
{
    const auto& c = GetParam();
    c.prepare (processor);
    handler.restarts.clear();

    c.hostCall (processor);
    EXPECT_EQ (handler.restarts, c.restartsDuringTheCall);
    EXPECT_EQ (handler.edits.load(), 0);

    handler.restarts.clear();
    engine.deliverToHost();
    EXPECT_EQ (handler.restarts, c.restartsAtTheNextDelivery);
    EXPECT_FLOAT_EQ ((float) controller.values[vst3IdOf (ParameterIds::oversamplingIndex)], 0.0f);
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

/** A VST3 host's process call on its own thread, whose changes turn Quality off. */
void processCallTurningQualityOff (OrvaneAudioProcessor& p)
{
    Vst3ProcessCall call (Vst3ProcessCall::notifierOf (p));
    hostSets (p, "oversampling", 0.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    call.announceChanges();
}

const RestrictedCallCase restrictedCallCases[] = {
    // A fresh instance at a high rate switches Quality off while it is activated.
    { "ActivationAt96kHz",
      [] (OrvaneAudioProcessor&) {},
      [] (OrvaneAudioProcessor& p) { activateAt (p, 96000.0); },
      {},
      { Vst::kParamValuesChanged | Vst::kLatencyChanged } },

    { "StateRestoreTurningQualityOff",
      [] (OrvaneAudioProcessor& p) { activateAt (p, 48000.0); },
      [] (OrvaneAudioProcessor& p)
      {
          OrvaneAudioProcessor source;
          hostSets (source, "oversampling", 0.0f);
          juce::MemoryBlock saved;
          source.getStateInformation (saved);
          p.setStateInformation (saved.getData(), (int) saved.getSize());
      },
      { Vst::kParamValuesChanged },
      { Vst::kLatencyChanged } },

    // Hosts that render offline may process on their UI thread.
    { "ProcessCallTurningQualityOff",
      [] (OrvaneAudioProcessor& p) { activateAt (p, 48000.0); },
      processCallTurningQualityOff,
      {},
      { Vst::kLatencyChanged } },
};

INSTANTIATE_TEST_SUITE_P (Orvane, RestartsInsideTheHostsOwnCalls, ::testing::ValuesIn (restrictedCallCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (Vst3HostNotification, QualitySwitchedOffOnActivationGoesBackWithTheFirstBlock)
{
    prepare (96000.0, 256);
    controller.heard.clear();

    std::thread audio ([&] { processSilence (1, 256); });
    audio.join();

    EXPECT_EQ (heardIds(), std::set<juce::String> { "oversampling" });
    EXPECT_FLOAT_EQ (controller.heard.at (ParameterIds::oversamplingIndex), 0.0f);
    EXPECT_TRUE (handler.restarts.empty());
    EXPECT_EQ (handler.edits.load(), 0);
}

TEST_F (Vst3HostNotification, AnAutomatedSwitchInABlockOnTheHostsThreadIsReReadNotEdited)
{
    // Hosts that render offline may process on their UI thread, where the
    // framework's controller would turn whatever it hears into edits.
    prepare();
    store (processor.presets[1].moduleValues[2][1], 0.75f);
    controller.heard.clear();

    set ("ab", 1.0f);
    processSilence (1);

    EXPECT_EQ (heardIds(), std::set<juce::String> { "ab" });
    EXPECT_EQ (handler.edits.load(), 0);

    engine.deliverToHost();
    ASSERT_FALSE (handler.restarts.empty());
    EXPECT_EQ (handler.restarts.back() & Vst::kParamValuesChanged, Vst::kParamValuesChanged);
    EXPECT_FLOAT_EQ ((float) controller.values[vst3IdOf (ParameterIds::moduleValueIndex (2, 1))], 0.75f);
    expectRereadValuesMatchTheProcessor();
}

//==============================================================================
/** One step of a handshake between two threads; a step that never comes fails
    the test instead of hanging it. */
class Signal
{
public:
    void raise()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        raised = true;
        condition.notify_all();
    }

    bool await()
    {
        std::unique_lock<std::mutex> lock (mutex);
        return condition.wait_for (lock, std::chrono::seconds (10), [this] { return raised; });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool raised = false;
};

/** Runs a callback from inside a parameter's change notification, on one thread only. */
struct ParameterHook : juce::AudioProcessorParameter::Listener
{
    ParameterHook (juce::AudioProcessorParameter& p, std::thread::id on, std::function<void()> fn)
        : parameter (p), thread (on), callback (std::move (fn))
    {
        parameter.addListener (this);
    }

    ~ParameterHook() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        if (std::this_thread::get_id() == thread && std::exchange (pending, false))
            callback();
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    const std::thread::id thread;
    std::function<void()> callback;
    bool pending = true;
};

TEST_F (Vst3HostNotification, OverlappingSwitchesOnTwoThreadsLeaveAPersonsEditsHeard)
{
    prepare();
    store (processor.presets[1].wet, 0.75f);
    store (processor.presets[1].bandGains[1], 0.0f);
    set ("b1gain", 0.0f);
    set ("b1mute", 1.0f);
    controller.heard.clear();

    // The host's A/B switch on its thread and an un-mute automated on the audio
    // thread set values at the same time, in the order: the UI thread starts
    // setting one (wet, the last the switch sets), the audio thread starts (the
    // gain reset), the UI thread finishes, the audio thread finishes.
    Signal audioStarted, uiFinished;
    const auto uiThread = std::this_thread::get_id();
    std::thread audio;
    ParameterHook uiSetting (parameter ("wet"), uiThread, [&]
    {
        audio = std::thread ([&]
        {
            ParameterHook audioSetting (parameter ("b1gain"), std::this_thread::get_id(), [&]
            {
                audioStarted.raise();
                EXPECT_TRUE (uiFinished.await());
            });

            set ("b1mute", 0.0f);
        });

        EXPECT_TRUE (audioStarted.await());
    });

    set ("ab", 1.0f);
    uiFinished.raise();
    audio.join();

    EXPECT_EQ (heardIds(), (std::set<juce::String> { "b1mute", "ab" }))
        << "values set in answer to a switch reached the controller as they were set";

    // A person's edit on the host's thread afterwards is heard, and becomes an edit.
    controller.heard.clear();
    set ("wet", 0.3f);
    EXPECT_EQ (heardIds(), std::set<juce::String> { "wet" });
}

//==============================================================================
/** The host's UI thread, apart from the framework's message thread (the test's
    own), as on Linux with no editor open. */
class HostUiThread
{
public:
    /** Runs job on the host's thread and returns once it has finished. */
    void run (const std::function<void()>& job)
    {
        juce::WaitableEvent done;
        pool.addJob ([&]
        {
            job();
            done.signal();
        });
        done.wait();
    }

    std::thread::id id()
    {
        std::thread::id result;
        run ([&] { result = std::this_thread::get_id(); });
        return result;
    }

private:
    juce::ThreadPool pool { 1 };
};

/** The framework's controller, which the host terminates on its own thread the
    moment a value is written into it on any other: a delivery caught by the
    host's teardown. */
struct ControllerTornDownDuringADelivery : FakeEditController
{
    tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue value) override
    {
        if (std::this_thread::get_id() != hostThread)
        {
            writtenOffTheHostsThread = true;

            if (auto teardown = std::exchange (hostTearsDown, nullptr))
                teardown();
        }

        return FakeEditController::setParamNormalized (id, value);
    }

    std::thread::id hostThread;
    std::function<void()> hostTearsDown;
    bool writtenOffTheHostsThread = false;
};

class HostTeardown : public ProcessorFixture {};

TEST_F (HostTeardown, LeavesTheControllerToTheHostsThreadOnceTheHandlerIsCleared)
{
    FakeComponentHandler handler;
    ControllerTornDownDuringADelivery controller;
    HostUiThread host;
    controller.hostThread = host.id();

    prepare();
    host.run ([&]
    {
        processor.setIComponentHandler (&handler);
        processor.addListener (&controller);
    });

    // An A/B switch automated with no editor open leaves B's values for the
    // host to re-read at its next chance.
    std::thread audio ([&]
    {
        set ("ab", 1.0f);
        processSilence (1);
    });
    audio.join();

    // The host tears down in Ardour's order: the handler cleared, then the
    // controller terminated, which first takes its listener away and then
    // deletes its parameters.
    const auto terminate = [&] { host.run ([&] { processor.removeListener (&controller); }); };
    host.run ([&] { processor.setIComponentHandler (nullptr); });
    controller.hostTearsDown = terminate;

    // The framework's timer delivers on its message thread: this one.
    engine.deliverToHost();

    EXPECT_FALSE (controller.writtenOffTheHostsThread)
        << "a delivery wrote into the controller off the host's thread while the host terminated it";

    if (controller.hostTearsDown != nullptr)
        terminate();
}

//==============================================================================
/** What a host's wrapper hears from a processor outside VST3. */
struct HostView : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { announced[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            latency = p->getLatencySamples();
    }

    std::map<int, float> announced;
    int latency = -1;
};

class HostNotification : public ProcessorFixture
{
protected:
    void SetUp() override    { processor.addListener (&host); }
    void TearDown() override { processor.removeListener (&host); }

    HostView host;
};

TEST_F (HostNotification, OutsideVst3ListenersHearTheLoadedValuesAtOnce)
{
    store (processor.presets[1].moduleValues[2][1], 0.75f);
    set ("ab", 1.0f);

    EXPECT_EQ (host.announced.size(), 41u);
    EXPECT_FLOAT_EQ (host.announced.at (ParameterIds::moduleValueIndex (2, 1)), 0.75f);
}

TEST_F (HostNotification, LatencyFoundOffTheMessageThreadWaitsForIt)
{
    prepare (48000.0, 256);
    const auto latency = processor.getOversamplingLatency();
    ASSERT_EQ (processor.getLatencySamples(), latency);

    // Switching oversampling from another thread, as host automation on the
    // audio thread would, leaves the framework's latency alone until delivery.
    std::thread automation ([this] { set ("oversampling", 0.0f); });
    automation.join();
    EXPECT_EQ (processor.getLatencySamples(), latency);

    engine.deliverToHost();
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (host.latency, 0);
}

} // namespace
} // namespace orvane::test
