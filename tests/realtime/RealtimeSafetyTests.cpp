// Counts every heap allocation, lock and wait made on the thread running
// processBlock while the test makes every kind of change that a host or the
// editor can make between blocks, at every channel count the bus rule accepts.

#include "AudioThreadCounters.h"
#include "EditControllerStub.h"
#include "ProcessorFixture.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <semaphore.h>
#include <shared_mutex>
#include <thread>

namespace orvane::test
{
namespace
{

/** Stands in for the VST3 wrapper's edit controller, which listens to every
    processor it hosts: a latency change reported from processBlock, and the
    values an automated switch set, would reach it there. For each value it
    hears, JUCE 7's controller asks MessageManager whether this is its message
    thread, which takes MessageManager's mutex; so does this stand-in, and it
    counts those locks, which are the framework's, not the processor's. */
struct FrameworkController : juce::AudioProcessorListener, EditControllerStub
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        ++messageThreadQuestions;
        (void) juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<int> messageThreadQuestions { 0 };
};

enum class AudioThread
{
    messageThread,   // an offline render in a host that renders on its UI thread, the message thread
    ownThread        // a DAW's audio thread
};

struct Scenario
{
    double sampleRate;
    int blockSize;
    int channels;
    AudioThread thread;
};

std::string scenarioName (const ::testing::TestParamInfo<Scenario>& info)
{
    const auto& s = info.param;
    return std::to_string ((int) s.sampleRate) + "Hz_" + std::to_string (s.blockSize) + "_"
         + std::to_string (s.channels) + "ch_" + (s.thread == AudioThread::messageThread ? "messageThread" : "ownThread");
}

std::string describe (const AudioThreadEvents& e)
{
    return std::to_string (e.allocations) + " allocations, " + std::to_string (e.locks) + " locks, "
         + std::to_string (e.waits) + " waits; the first in " + e.first;
}

class RealtimeSafety : public ProcessorFixture
{
protected:
    RealtimeSafety()  { processor.addListener (&host); }
    ~RealtimeSafety() override { processor.removeListener (&host); }

    /** What processing the buffer did on this thread, less the framework controller's own locks. */
    AudioThreadEvents processCounted (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        const auto questionsBefore = host.messageThreadQuestions.load();
        auto events = countOnThisThread ([&] { processor.processBlock (buffer, midi); });
        const auto frameworkLocks = host.messageThreadQuestions.load() - questionsBefore;
        frameworkLocksSeen += frameworkLocks;

        // Each question must have been counted as a lock, or the subtraction could
        // cancel out an allocation or wait of the processor's own.
        EXPECT_GE (events.locks, frameworkLocks) << "the framework's question for its message thread took no counted lock";
        events.locks = std::max (0, events.locks - frameworkLocks);
        return events;
    }

    /** Runs fn on the scenario's audio thread and waits for it to finish. */
    template <typename Fn>
    static void runOn (AudioThread thread, Fn&& fn)
    {
        if (thread == AudioThread::messageThread)
            fn();
        else
            std::thread (std::forward<Fn> (fn)).join();
    }

    FrameworkController host;
    int frameworkLocksSeen = 0;
};

class RealtimeSafetyScenarios : public RealtimeSafety,
                                public ::testing::WithParamInterface<Scenario> {};

TEST_P (RealtimeSafetyScenarios, ProcessBlockNeitherAllocatesNorLocksNorWaitsAfterPreparation)
{
    const auto [sampleRate, blockSize, channels, thread] = GetParam();
    prepare (sampleRate, blockSize, channels);

    AudioThreadEvents firstOffence;
    int offendingBlocks = 0;

    runOn (thread, [&]
    {
        juce::Random random (42);
        juce::AudioBuffer<float> buffer (channels, blockSize);

        for (int block = 0; block < 3000; ++block)
        {
            // Every kind of change: values, types (stateful ones too), crossovers,
            // gains, switches, oversampling, A/B, programs, preset copies.
            switch (block % 9)
            {
                case 0: processor.getParameters()[random.nextInt (ParameterIds::numParameters)]->setValueNotifyingHost (random.nextFloat()); break;
                case 1: set (ParameterIds::moduleType (random.nextInt (4), random.nextInt (4)), (float) random.nextInt (17)); break;
                case 2: set (ParameterIds::crossover (1 + random.nextInt (3)), random.nextFloat()); break;
                case 3: set ("oversampling", random.nextBool() ? 1.0f : 0.0f); break;
                case 4: set ("ab", random.nextBool() ? 1.0f : 0.0f); break;
                case 5: if (block % 45 == 5) processor.setCurrentProgram (random.nextInt (20)); break;
                case 6: set (ParameterIds::mute (random.nextInt (4)), random.nextBool() ? 1.0f : 0.0f); break;
                case 7: set (ParameterIds::solo (random.nextInt (4)), random.nextBool() ? 1.0f : 0.0f); break;
                case 8: processor.copyPreset (random.nextBool()); break;
            }

            processor.editorOpen = (block / 500) % 2 == 1;   // the analyser feed runs too

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            const auto events = processCounted (buffer);

            if (events.total() > 0 && offendingBlocks++ == 0)
                firstOffence = events;
        }
    });

    EXPECT_EQ (offendingBlocks, 0) << "the first such block made " << describe (firstOffence);

    // The controller was connected on the message thread, the host's own: values
    // set there are re-read, since the framework's controller would make edits
    // of what it hears on that thread.
    if (thread == AudioThread::ownThread)
        EXPECT_GT (frameworkLocksSeen, 0) << "no automated switch passed values on to the controller";
    else
        EXPECT_EQ (frameworkLocksSeen, 0) << "values set on the host's own thread reached the controller";
}

INSTANTIATE_TEST_SUITE_P (RatesBlockSizesAndChannels, RealtimeSafetyScenarios,
                          ::testing::Values (Scenario { 44100.0, 32, 2, AudioThread::messageThread },
                                             Scenario { 48000.0, 512, 2, AudioThread::messageThread },
                                             Scenario { 96000.0, 2048, 2, AudioThread::messageThread },
                                             Scenario { 48000.0, 512, 1, AudioThread::messageThread },
                                             Scenario { 48000.0, 256, 8, AudioThread::messageThread },
                                             Scenario { 48000.0, 128, 64, AudioThread::messageThread },
                                             Scenario { 48000.0, 512, 2, AudioThread::ownThread },
                                             Scenario { 44100.0, 97, 64, AudioThread::ownThread }),
                          scenarioName);

class RealtimeSafetyChannels : public RealtimeSafety,
                               public ::testing::WithParamInterface<int> {};

TEST_P (RealtimeSafetyChannels, LongerBlocksThanAnnouncedAreSplitWithoutAllocatingLockingOrWaiting)
{
    const auto channels = GetParam();
    prepare (48000.0, 128, channels);
    juce::AudioBuffer<float> longBlock (channels, 1000);
    longBlock.clear();
    processCounted (longBlock);

    const auto events = processCounted (longBlock);
    EXPECT_EQ (events.total(), 0) << describe (events);
}

INSTANTIATE_TEST_SUITE_P (ChannelCounts, RealtimeSafetyChannels, ::testing::Values (1, 2, 8, 64));

//==============================================================================
/** A way to allocate, lock or wait, and what the counters must make of it. */
struct Offence
{
    const char* name;
    std::function<void()> commit;
    int allocations, locks, waits;
};

std::string offenceName (const ::testing::TestParamInfo<Offence>& info) { return info.param.name; }

class CountingCatches : public ::testing::TestWithParam<Offence> {};

TEST_P (CountingCatches, EveryWayOfAllocatingLockingOrWaiting)
{
    const auto& offence = GetParam();
    const auto events = countOnThisThread (offence.commit);

    EXPECT_EQ (events.allocations > 0, offence.allocations > 0) << describe (events);
    EXPECT_EQ (events.locks > 0, offence.locks > 0) << describe (events);
    EXPECT_EQ (events.waits > 0, offence.waits > 0) << describe (events);
}

const void* volatile escaped = nullptr;

// Makes a pointer escape, so that the compiler cannot drop an allocation as unused.
void keep (const void* p) { escaped = p; }

// Kept alive across the rows so that each row commits only its own offence.
std::mutex stdMutex;
std::shared_mutex sharedMutex;
juce::CriticalSection criticalSection;

INSTANTIATE_TEST_SUITE_P (Offences, CountingCatches, ::testing::Values (
    Offence { "OperatorNew",     [] { auto* p = new int (1); keep (p); delete p; },                          1, 0, 0 },
    Offence { "AlignedNew",      [] { auto* p = new (std::align_val_t { 64 }) int (1); keep (p); ::operator delete (p, std::align_val_t { 64 }); }, 1, 0, 0 },
    Offence { "Vector",          [] { std::vector<float> v (100); keep (v.data()); },                        1, 0, 0 },
    Offence { "Malloc",          [] { auto* p = std::malloc (16); keep (p); std::free (p); },                1, 0, 0 },
    Offence { "Calloc",          [] { auto* p = std::calloc (4, 4); keep (p); std::free (p); },              1, 0, 0 },
    Offence { "Realloc",         [] { auto* p = std::realloc (nullptr, 16); keep (p); std::free (p); },      1, 0, 0 },
    Offence { "JuceHeapBlock",   [] { juce::HeapBlock<float> block (64, true); keep (block.get()); },        1, 0, 0 },
    Offence { "ReferencingAudioBufferOver32Channels", []
              {
                  float* channels[33] {};
                  juce::AudioBuffer<float> view (channels, 33, 0);
                  keep (view.getArrayOfReadPointers());
              },                                                                                             1, 0, 0 },
    Offence { "StdMutex",        [] { const std::lock_guard<std::mutex> lock (stdMutex); },                  0, 1, 0 },
    Offence { "StdMutexTryLock", [] { if (stdMutex.try_lock()) stdMutex.unlock(); },                         0, 1, 0 },
    Offence { "SharedMutex",     [] { const std::shared_lock<std::shared_mutex> lock (sharedMutex); },      0, 1, 0 },
    Offence { "CriticalSection", [] { const juce::ScopedLock lock (criticalSection); },                      0, 1, 0 },
    Offence { "CriticalSectionTryEnter", [] { if (criticalSection.tryEnter()) criticalSection.exit(); },     0, 1, 0 },
    Offence { "ConditionWait",   []
              {
                  std::mutex m;
                  std::condition_variable condition;
                  std::unique_lock<std::mutex> lock (m);
                  condition.wait_for (lock, std::chrono::microseconds (1));
              },                                                                                             0, 1, 1 },
    Offence { "WaitableEvent",   [] { juce::WaitableEvent().wait (1); },                                     0, 1, 1 },
    Offence { "Semaphore",       []
              {
                  sem_t semaphore;
                  sem_init (&semaphore, 0, 1);
                  sem_wait (&semaphore);
                  sem_destroy (&semaphore);
              },                                                                                             0, 0, 1 },
    Offence { "Sleep",           [] { juce::Thread::sleep (1); },                                            0, 0, 1 },
    Offence { "Yield",           [] { std::this_thread::yield(); },                                          0, 0, 1 },
    Offence { "AtomicsAndArithmetic", []
              {
                  static std::atomic<int> counter { 0 };
                  counter.fetch_add (1);
                  keep (&counter);
              },                                                                                             0, 0, 0 }),
    offenceName);

TEST (CountingCatchesOnlyItsOwnThread, WhatAnotherThreadDoesMeanwhileIsNotCounted)
{
    std::atomic<bool> go { false };

    std::thread other ([&]
    {
        while (! go.load())
            std::this_thread::yield();

        auto* p = new int (1);
        keep (p);
        delete p;
        const std::lock_guard<std::mutex> lock (stdMutex);
        juce::Thread::sleep (1);
    });

    const auto events = countOnThisThread ([&]
    {
        go = true;
        other.join();
    });

    EXPECT_EQ (events.total(), 0) << describe (events);
}

} // namespace
} // namespace orvane::test
