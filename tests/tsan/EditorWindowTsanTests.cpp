// Needs a display: run under tools/xvfb-juce.sh. Built with -fsanitize=thread: a race
// between the editor's timer, its render thread, a thread that automates parameters
// and one that processes audio fails the run even when the checks below pass.

#include "EditorTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace orvane
{
namespace
{

/** Moves every kind of parameter, as a host's automation does from its own thread. */
void automate (OrvaneAudioProcessor& processor, std::atomic<bool>& running, std::atomic<int>& changes)
{
    juce::Random random (7);
    const auto& ids = ParameterIds::all();

    while (running)
    {
        const auto& id = ids[random.nextInt (ids.size())];

        // Switching presets repeats every value of the other preset; now and then is enough.
        if (id == ParameterIds::abId && random.nextInt (20) != 0)
            continue;

        processor.parameters.getParameter (id)->setValueNotifyingHost (random.nextFloat());
        ++changes;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

/** Processes blocks of a sine at roughly the pace of a 48 kHz stream. */
void processAudio (OrvaneAudioProcessor& processor, std::atomic<bool>& running, std::atomic<int>& blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    double phase = 0.0;

    while (running)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.05)
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));

        processor.processBlock (buffer, midi);
        ++blocks;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

TEST (EditorWindowConcurrency, EditorDrawsWhileOtherThreadsAutomateAndProcess)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // At least this long, and until the editor has drawn enough frames while the other
    // threads run: creating the context under the sanitizer can take a while on a busy
    // machine. Never longer than the limit.
    constexpr juce::uint32 runForMs = 4000, framesWanted = 20, limitMs = 60000;

    OrvaneAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::atomic<bool> running { true };
    std::atomic<int> frames { 0 }, changes { 0 }, blocks { 0 };
    std::thread automation, audio;

    // The whole run happens inside the message loop, which the quit at its end stops
    // for good; so the editor is also closed from inside it.
    juce::MessageManager::callAsync ([&]
    {
        editor.reset (processor.createEditor());
        EditorTestAccess (*dynamic_cast<OrvaneAudioProcessorEditor*> (editor.get())).frameFinished() = [&frames] { ++frames; };
        editor->addToDesktop (0);
        editor->setVisible (true);

        automation = std::thread (automate, std::ref (processor), std::ref (running), std::ref (changes));
        audio = std::thread (processAudio, std::ref (processor), std::ref (running), std::ref (blocks));
    });

    const auto start = juce::Time::getMillisecondCounter();
    std::function<void()> finishWhenDone = [&]
    {
        const auto elapsed = juce::Time::getMillisecondCounter() - start;

        if ((elapsed < runForMs || (juce::uint32) frames.load() < framesWanted) && elapsed < limitMs)
        {
            juce::Timer::callAfterDelay (100, finishWhenDone);
            return;
        }

        running = false;
        automation.join();
        audio.join();
        editor.reset();
        juce::MessageManager::getInstance()->stopDispatchLoop();
    };

    juce::Timer::callAfterDelay (100, finishWhenDone);

    juce::MessageManager::getInstance()->runDispatchLoop();

    EXPECT_GT (frames.load(), 10) << "the editor drew too few frames to have raced anything";
    EXPECT_GT (changes.load(), 100);
    EXPECT_GT (blocks.load(), 50);
}

} // namespace
} // namespace orvane
