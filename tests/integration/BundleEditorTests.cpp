// Opens the built Orvane.vst3's editor the way a DAW does: through the hosted
// plug-in, in a window on an X display, while audio runs. Run it under
// tools/xvfb-juce.sh. Every wait is bounded, so a hang fails a test.

#include <host/EditorWindow.h>
#include <host/LoopPlayer.h>
#include <host/MessageLoop.h>
#include <host/ParameterLookup.h>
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

TEST (OrvaneBundleEditor, ProgramsAndSwitchesReachTheHostWhileTheEditorIsOpen)
{
    using namespace orvane::host;

    constexpr float gainType = 13.0f / 16.0f;
    const XDisplayConnection display ("the editor tests");
    auto loaded = loadVST3 (juce::File (ORVANE_VST3_BUNDLE), sampleRate, blockSize);
    auto& plugin = *loaded.instance;
    const ParameterLookup lookup (plugin);
    const LoopPlayer player (plugin, sampleRate, blockSize);
    const EditorWindow window (plugin);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return display.isViewable (window.getWindowHandle()); }, patienceMs));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5 * editorTickMs);

    const auto hostReads = [&] (const char* id) { return lookup.find (id)->getValue(); };
    const auto playOn = [&]
    {
        const auto target = player.getBlocksPlayed() + 4;
        ASSERT_TRUE (runMessageLoopUntil ([&] { return player.getBlocksPlayed() >= target; }, patienceMs));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (3 * editorTickMs);
    };

    lookup.find ("b0m0id")->setValueNotifyingHost (gainType);
    lookup.find ("b0m0val")->setValueNotifyingHost (1.0f);
    playOn();

    // A program change loads the program's values (all defaults here); an edit
    // made after it must stay, in the host and in the plug-in.
    plugin.setCurrentProgram (3);
    playOn();
    EXPECT_FLOAT_EQ (hostReads ("b0m0id"), 0.0f);
    EXPECT_FLOAT_EQ (hostReads ("b0m0val"), 0.0f);

    lookup.find ("b0m0id")->setValueNotifyingHost (gainType);
    playOn();
    playOn();
    EXPECT_FLOAT_EQ (hostReads ("b0m0id"), gainType);
    EXPECT_EQ (plugin.getCurrentProgram(), 3);

    // Switching to B shows B's values; back on A the edit is there again.
    lookup.find ("ab")->setValueNotifyingHost (1.0f);
    playOn();
    EXPECT_FLOAT_EQ (hostReads ("b0m0id"), 0.0f);

    lookup.find ("ab")->setValueNotifyingHost (0.0f);
    playOn();
    EXPECT_FLOAT_EQ (hostReads ("b0m0id"), gainType);
    EXPECT_TRUE (player.hasOutputStayedFinite());
}

} // namespace
