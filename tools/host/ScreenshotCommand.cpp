#include "Commands.h"
#include "EditorWindow.h"
#include "HostError.h"
#include "InputAudio.h"
#include "LoopPlayer.h"
#include "MessageLoop.h"
#include "PluginLoader.h"
#include "PluginSettings.h"
#include "PngFile.h"
#include "XDisplayConnection.h"

#include <iostream>

namespace orvane::host
{

namespace
{
    constexpr int editorTickMs = 33;
    constexpr int windowPatienceMs = 10000;
    constexpr int firstFramePatienceMs = 30000;

    /** A window the editor has not drawn into yet shows one plain colour; every frame
        of the editor has its picture in it. */
    bool isBlank (const juce::Image& image)
    {
        const auto first = image.getPixelAt (0, 0);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != first)
                    return false;

        return true;
    }

    juce::String describeSize (int width, int height)
    {
        return juce::String (width) + " x " + juce::String (height);
    }

    /** What plays while the editor is open: the --play audio, or else silence, an empty loop. */
    Audio readPlayback (const Options& options)
    {
        if (options.playInput)
            return readInput (options);

        Audio silence;
        silence.sampleRate = defaultSampleRate;
        return silence;
    }

    juce::String describePlayback (const Options& options)
    {
        if (! options.playInput)
            return "silence";

        return options.input == juce::File() ? juce::String ("the built-in demo loop")
                                             : options.input.getFullPathName();
    }
}

void runScreenshot (const Options& options)
{
    // A file to play that cannot be read is the first thing to fix, display or not.
    const auto playback = readPlayback (options);

    // Without a display there is nothing to show the editor on; say so before
    // starting JUCE and loading the plug-in.
    const XDisplayConnection display ("screenshot");

    // The message thread is this one, as in a DAW.
    const juce::ScopedJuceInitialiser_GUI juce;

    auto loaded = loadVST3 (options.bundle, playback.sampleRate, options.blockSize);
    auto& plugin = *loaded.instance;
    checkInputFits (playback, options, loaded);
    applySettings (plugin, options);

    // The engine runs as in a DAW while the editor is open, and its output is what
    // the editor's spectrum shows; the window closes first.
    const LoopPlayer player (plugin, playback.sampleRate, options.blockSize, playback.samples);
    const EditorWindow window (plugin);

    if (! runMessageLoopUntil ([&] { return display.isViewable (window.getWindowHandle()); }, windowPatienceMs))
        throw HostError ("the editor's window did not appear on the display within "
                         + juce::String (windowPatienceMs / 1000) + " s");

    // Each tick of the editor steps its animations and asks for a frame, which the
    // OpenGL render thread draws while the message loop runs.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (options.ticks * editorTickMs);

    // On a busy machine creating the OpenGL context can take longer than the ticks;
    // the picture is taken once the editor has drawn its first frame.
    const auto captureEditor = [&] { return display.capture (window.getWindowHandle(), window.getEditorAreaInPixels()); };
    auto image = captureEditor();
    const auto giveUpAt = juce::Time::getMillisecondCounter() + (juce::uint32) firstFramePatienceMs;

    while (isBlank (image) && juce::Time::getMillisecondCounter() < giveUpAt)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        image = captureEditor();
    }

    if (isBlank (image))
        throw HostError ("the editor drew nothing within " + juce::String (firstFramePatienceMs / 1000) + " s");

    writePng (options.output, image);

    const auto& editor = window.getEditor();
    std::cout << "plug-in:    " << loaded.description.name << " " << loaded.description.version << "\n"
              << "editor:     " << describeSize (editor.getWidth(), editor.getHeight()) << ", open for "
              << options.ticks << " ticks of " << editorTickMs << " ms while "
              << player.getBlocksPlayed() << " blocks of " << describePlayback (options) << " played\n"
              << "screenshot: " << options.output.getFullPathName() << ", "
              << describeSize (image.getWidth(), image.getHeight()) << " pixels\n";
}

} // namespace orvane::host
