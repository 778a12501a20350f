// Opens the built Orvane.vst3's editor the way a DAW does: through the hosted
// plug-in, in a window on an X display, while audio runs. Run it under
// tools/xvfb-juce.sh. Every wait is bounded, so a hang fails a test.

#include <host/EditorWindow.h>
#include <host/LoopPlayer.h>
#include <host/MessageLoop.h>
#include <host/PluginLoader.h>
#include <host/XDisplayConnection.h>

#include <gtest/gtest.h>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int editorTickMs = 33;
constexpr int patienceMs = 10000;

TEST (OrvaneBundleEditor, OpensAndClosesTwentyTimesWhileAudioPlays)
{
    using namespace orvane::host;

    const XDisplayConnection display ("the editor tests");
    auto loaded = loadVST3 (juce::File (ORVANE_VST3_BUNDLE), sampleRate, blockSize);
    auto& plugin = *loaded.instance;
    const LoopPlayer player (plugin, sampleRate, blockSize);

    const auto playsOn = [&] (int blocks)
    {
        const auto target = player.getBlocksPlayed() + blocks;
        return runMessageLoopUntil ([&] { return player.getBlocksPlayed() >= target; }, patienceMs);
    };

    // Closing an editor before its first frame, or while frames are being drawn,
    // are the moments where a GL context and the embedding window race each other.
    constexpr int ticksOpen[] = { 0, 1, 5, 15 };

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        ASSERT_TRUE (playsOn (2)) << "the audio stalled between two editors";

        {
            const EditorWindow window (plugin);
            EXPECT_EQ (plugin.getActiveEditor(), &window.getEditor());

            ASSERT_TRUE (runMessageLoopUntil ([&] { return display.isViewable (window.getWindowHandle()); }, patienceMs))
                << "the editor's window never appeared";

            ASSERT_TRUE (playsOn (2)) << "the audio stalled while the editor was open";
            juce::MessageManager::getInstance()->runDispatchLoopUntil (ticksOpen[round % 4] * editorTickMs);

            EXPECT_EQ (window.getEditor().getWidth(), 478);
            EXPECT_EQ (window.getEditor().getHeight(), 582);
            EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (478, 582)) << "the window does not fit the editor";
        }

        EXPECT_EQ (plugin.getActiveEditor(), nullptr);
    }

    EXPECT_TRUE (player.hasOutputStayedFinite());
}

} // namespace
