// Built with -fsanitize=thread: editors are opened and closed and kept alive while
// other threads automate parameters and run blocks, as hosts do. A race, or a
// parameter change that reaches a destroyed editor, fails the run.

#include "NoiseAudioThread.h"
#include "editor/PluginEditor.h"

#include <gtest/gtest.h>
#include <thread>

namespace orvane
{
namespace
{

/** An editor as a host opens it, with its timer stopped: this thread, the message
    thread, ticks it by hand. */
std::unique_ptr<OrvaneAudioProcessorEditor> openEditor (OrvaneAudioProcessor& processor)
{
    std::unique_ptr<OrvaneAudioProcessorEditor> editor (dynamic_cast<OrvaneAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    editor->stopTimer();
    return editor;
}

void setEveryParameter (OrvaneAudioProcessor& processor, juce::Random& random, bool includingAB)
{
    for (int index = 0; index < ParameterIds::numParameters; ++index)
        if (includingAB || index != ParameterIds::abIndex)
            processor.getParameters()[index]->setValueNotifyingHost (random.nextFloat());
}

//==============================================================================
TEST (EditorLifecycleConcurrency, AfterClosingNoParameterChangeFromAnyThreadReachesTheEditor)
{
    OrvaneAudioProcessor processor;

    {
        auto editor = openEditor (processor);

        for (int i = 0; i < 5; ++i)
            editor->timerCallback();
    }

    ASSERT_FALSE (processor.editorOpen.load());

    std::thread host ([&]
    {
        juce::Random random (1);

        for (int round = 0; round < 40; ++round)
            setEveryParameter (processor, random, true);
    });

    juce::Random random (2);

    for (int round = 0; round < 40; ++round)
        setEveryParameter (processor, random, true);

    host.join();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}

TEST (EditorLifecycleConcurrency, AnOpenEditorTicksWhileAnotherThreadAutomatesAndBlocksRun)
{
    OrvaneAudioProcessor processor;
    NoiseAudioThread audio (processor, 7);
    auto editor = openEditor (processor);
    std::atomic<bool> automating { true };

    std::thread automation ([&]
    {
        juce::Random random (3);

        while (automating)
            setEveryParameter (processor, random, false);
    });

    // The message thread: ticks, the pointer moving over the controls, now and then an
    // A/B switch or a program change of its own.
    juce::Random random (4);

    for (int i = 0; i < 400; ++i)
    {
        editor->timerCallback();

        const juce::Point<float> position ((float) random.nextInt (478), (float) random.nextInt (582));
        const auto now = juce::Time::getCurrentTime();
        editor->mouseMove ({ juce::Desktop::getInstance().getMainMouseSource(), position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             editor.get(), editor.get(), now, position, now, 1, false });

        if (i % 50 == 10)
            processor.getParameters()[ParameterIds::abIndex]->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);

        if (i % 50 == 35)
            processor.setCurrentProgram (random.nextInt (OrvaneAudioProcessor::numPrograms));

        std::this_thread::yield();
    }

    automating = false;
    automation.join();
    editor.reset();

    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_FALSE (processor.editorOpen.load());
}

TEST (EditorLifecycleConcurrency, EditorsOpenAndCloseWhileAnotherThreadAutomatesAndBlocksRun)
{
    OrvaneAudioProcessor processor;
    NoiseAudioThread audio (processor, 7);
    std::atomic<bool> automating { true };

    std::thread automation ([&]
    {
        juce::Random random (5);

        while (automating)
            setEveryParameter (processor, random, false);
    });

    for (int round = 0; round < 20; ++round)
    {
        auto editor = openEditor (processor);

        for (int i = 0; i < 5; ++i)
        {
            editor->timerCallback();
            std::this_thread::yield();
        }
    }

    automating = false;
    automation.join();
    EXPECT_FALSE (processor.editorOpen.load());
}

} // namespace
} // namespace orvane
