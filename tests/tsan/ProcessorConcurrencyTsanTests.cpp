// Built with -fsanitize=thread: the audio thread runs blocks while a host thread
// automates parameters and the message thread switches presets and programs,
// copies presets and reads what the editor reads. Any unordered access between
// them in our code fails the run.

#include "ComponentHandlerStub.h"
#include "EditControllerStub.h"
#include "NoiseAudioThread.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>
#include <thread>

namespace orvane
{
namespace
{

TEST (ProcessorConcurrency, AutomationPresetsAndProgramsWhileBlocksRun)
{
    OrvaneAudioProcessor processor;
    NoiseAudioThread audio (processor, 1);
    processor.editorOpen = true;

    std::thread hostAutomation ([&]
    {
        juce::Random random (2);
        const auto& parameters = processor.getParameters();

        for (int i = 0; i < 4000; ++i)
        {
            const auto index = random.nextInt (ParameterIds::numParameters);

            if (index != ParameterIds::abIndex)
                parameters[index]->setValueNotifyingHost (random.nextFloat());
        }
    });

    // This thread plays the message thread: A/B, programs, copies, the editor's reads.
    juce::Random random (3);

    for (int i = 0; i < 400; ++i)
    {
        switch (i % 5)
        {
            case 0: processor.parameters.getParameter ("ab")->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f); break;
            case 1: processor.setCurrentProgram (random.nextInt (OrvaneAudioProcessor::numPrograms)); break;
            case 2: processor.copyPreset (random.nextBool()); break;
            case 3: { const Preset snapshot (processor.presets[processor.liveState.ab.load() ? 1 : 0]); juce::ignoreUnused (snapshot); break; }
            case 4:
                if (processor.analyser.analyserBlockReady.load (std::memory_order_acquire))
                {
                    processor.computeSpectrum (1);
                    processor.analyser.analyserBlockReady.store (false, std::memory_order_release);
                }
                break;
        }

        std::this_thread::yield();
    }

    hostAutomation.join();
    audio.stop();

    EXPECT_GT (audio.blocks.load(), 0);
}

/** The framework's edit controller as the processor hears it; it keeps nothing. */
struct SilentEditController : juce::AudioProcessorListener, test::EditControllerStub
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

TEST (ProcessorConcurrency, HostTearsDownItsControllerWhileTheMessageThreadDelivers)
{
    // Each round leaves values to re-read, then the host tears down in Ardour's
    // order while JUCE's timer, on its own message thread (this one), delivers.
    for (int round = 0; round < 20; ++round)
    {
        OrvaneAudioProcessor processor;
        ProcessorTestAccess engine (processor);
        test::FakeComponentHandler handler;
        SilentEditController controller;
        processor.setPlayConfigDetails (2, 2, 48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        std::atomic<bool> tornDown { false };

        std::thread host ([&]
        {
            processor.setIComponentHandler (&handler);
            processor.addListener (&controller);

            std::thread audio ([&]
            {
                processor.parameters.getParameter ("ab")->setValueNotifyingHost (1.0f);
                juce::AudioBuffer<float> buffer (2, 256);
                buffer.clear();
                juce::MidiBuffer midi;
                processor.processBlock (buffer, midi);
            });
            audio.join();

            processor.setIComponentHandler (nullptr);
            processor.removeListener (&controller);
            tornDown = true;
        });

        while (! tornDown.load())
            engine.deliverToHost();

        host.join();
    }
}

} // namespace
} // namespace orvane
