// How long the editor takes to draw a frame, from the repaint request to the
// finished frame, in a real window. Needs a display: run under tools/xvfb-juce.sh,
// e.g.  tools/xvfb-juce.sh build/bench/OrvaneEditorBenchmarks

#include "EditorTestAccess.h"

#include <benchmark/benchmark.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <chrono>

namespace
{

using namespace orvane;

/** The editor on the desktop with its own timer stopped, so that frames come only
    when the benchmark asks for them. */
class ShownEditor
{
public:
    ShownEditor()
        : editor (dynamic_cast<OrvaneAudioProcessorEditor*> (processor.createEditor())),
          access (*editor)
    {
        access.stopTimer();
        access.frameFinished() = [this]
        {
            juce::gl::glFinish();   // the software rasteriser's threads finish the frame here
            ++framesFinished;
        };

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~ShownEditor()
    {
        editor->removeFromDesktop();
    }

    /** Asks for one frame and waits until it is drawn; false after ten seconds. */
    bool drawFrame()
    {
        const auto target = framesFinished.load() + 1;
        access.openGLContext().triggerRepaint();
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;

        while (framesFinished.load() < target)
            if (! juce::MessageManager::getInstance()->runDispatchLoopUntil (1)
                || juce::Time::getMillisecondCounter() > deadline)
                return framesFinished.load() >= target;

        return true;
    }

    void set (const juce::String& id, float normalised)
    {
        processor.parameters.getParameter (id)->setValueNotifyingHost (normalised);
    }

    OrvaneAudioProcessor processor;
    std::unique_ptr<OrvaneAudioProcessorEditor> editor;
    EditorTestAccess access;
    std::atomic<int> framesFinished { 0 };
};

void measureFrames (benchmark::State& state, ShownEditor& shown)
{
    // The first frames also create the context, programs and textures.
    for (int i = 0; i < 5; ++i)
        shown.drawFrame();

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();

        if (! shown.drawFrame())
        {
            state.SkipWithError ("no frame within ten seconds");
            break;
        }

        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}

// Every slot empty, no chooser, no fade, no spectrum.
void BM_EditorFrame_Resting (benchmark::State& state)
{
    ShownEditor shown;
    measureFrames (state, shown);
}

// The most the editor ever draws: every slot holding Low Pass (three sprites), both
// views of a preset cross-fade, a chooser half open and a full spectrum.
void BM_EditorFrame_Busiest (benchmark::State& state)
{
    ShownEditor shown;

    for (int b = 0; b < numBands; ++b)
        for (int m = 0; m < numSlots; ++m)
            shown.set (ParameterIds::moduleType (b, m), normalisedModuleType ((int) ModuleType::lowPass));

    shown.access.presetViews()[1] = shown.access.presetViews()[0];
    shown.access.presetFade() = 0.5f;
    shown.access.presetFadeEased() = 0.5f;
    shown.access.chooserOpennessEased()[1] = 0.5f;

    for (int i = 0; i < orvane::SpectrumAnalyser::numLevels; ++i)
    {
        shown.access.meterFillVertices()[2 * i][1] = 0.7f;
        shown.access.meterVertices()[i][1] = 0.7f;
    }

    measureFrames (state, shown);
}

} // namespace

BENCHMARK (BM_EditorFrame_Resting)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (3.0);
BENCHMARK (BM_EditorFrame_Busiest)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (3.0);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
