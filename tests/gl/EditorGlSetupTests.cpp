// The editor's OpenGL set-up when something goes wrong: shaders that do not compile
// and a built-in image that does not decode. Needs a display: run under
// tools/xvfb-juce.sh.

#include "EditorFrameHarness.h"

#include <future>

namespace orvane::test
{
namespace
{

constexpr const char* goodVertex = "#version 330 core\n"
                                   "in vec2 aPos;\n"
                                   "void main() { gl_Position = vec4 (aPos, 0.0, 1.0); }\n";
constexpr const char* goodFragment = "#version 330 core\n"
                                     "out vec4 colour;\n"
                                     "void main() { colour = vec4 (1.0); }\n";
constexpr const char* badSource = "#version 330 core\n"
                                  "void main() { this is not GLSL }\n";

/** Runs a job on the editor's render thread with its context current, running the
    message loop meanwhile; false if it did not finish within ten seconds. */
bool runOnRenderThread (EditorFrameHarness& harness, std::function<void()> job)
{
    auto done = std::make_shared<std::atomic<bool>> (false);
    harness.access().openGLContext().executeOnGLThread ([job, done] (juce::OpenGLContext&) { job(); *done = true; }, false);

    for (int waited = 0; ! *done && waited < 10000; waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return *done;
}

struct ShaderCase
{
    const char* vertex;
    const char* fragment;
    juce::StringArray expectedTitles;
};

TEST_F (EditorFrames, ShadersThatDoNotCompileAreReportedByStageAndTheEditorKeepsDrawing)
{
    harness->renderFrame();   // the context and the editor's programs exist from here on

    struct Report { juce::String title, log; };
    auto reports = std::make_shared<std::vector<Report>>();
    auto reportsLock = std::make_shared<std::mutex>();
    harness->access().reportShaderError() = [reports, reportsLock] (const juce::String& title, const juce::String& log)
    {
        const std::lock_guard<std::mutex> guard (*reportsLock);
        reports->push_back ({ title, log });
    };

    for (const auto& c : { ShaderCase { goodVertex, goodFragment, {} },
                           ShaderCase { badSource, goodFragment, { "Vertex shader error" } },
                           ShaderCase { goodVertex, badSource, { "Fragment shader error" } },
                           ShaderCase { badSource, badSource, { "Vertex shader error", "Fragment shader error" } } })
    {
        SCOPED_TRACE (c.expectedTitles.joinIntoString (", "));
        reports->clear();
        bool programReplaced = false;

        ASSERT_TRUE (runOnRenderThread (*harness, [&]
        {
            std::unique_ptr<juce::OpenGLShaderProgram> program;
            harness->access().compileShaderProgram (program, c.vertex, c.fragment);
            programReplaced = program != nullptr;

            if (program != nullptr)
                program->release();
        }));

        EXPECT_TRUE (programReplaced);

        const std::lock_guard<std::mutex> guard (*reportsLock);
        juce::StringArray titles;

        for (const auto& report : *reports)
        {
            titles.add (report.title);
            EXPECT_TRUE (report.log.isNotEmpty()) << "the compiler's log goes with the report";
        }

        EXPECT_EQ (titles, c.expectedTitles);
    }

    harness->renderFrame();
}

// The render thread is shared by every editor in the process, so reporting an error
// there must not wait for the message thread.
TEST (EditorShaderErrorBox, IsPostedToTheMessageThreadWithoutBlockingTheCaller)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        GTEST_SKIP() << "SKIPPED: needs a display";

    OrvaneAudioProcessor processor;
    std::function<void (const juce::String&, const juce::String&)> report;

    {
        OrvaneAudioProcessorEditor editor (processor, processor.programs[0]);
        report = EditorTestAccess (editor).reportShaderError();
    }

    // The message loop does not run while the other thread reports.
    auto reported = std::async (std::launch::async, [&] { report ("Vertex shader error", "0:2(1): error: oops"); });
    ASSERT_EQ (reported.wait_for (std::chrono::seconds (5)), std::future_status::ready);

    juce::AlertWindow* box = nullptr;

    for (int waited = 0; box == nullptr && waited < 5000; waited += 10)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* window = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                box = window;
    }

    ASSERT_NE (box, nullptr) << "the message box should appear once the message loop runs";
    EXPECT_EQ (box->getName(), "Vertex shader error");
    ASSERT_EQ (box->getNumButtons(), 1);

    juce::StringArray buttonTexts;

    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            buttonTexts.add (button->getButtonText());

    EXPECT_EQ (buttonTexts, juce::StringArray ("OK!"));

    box->exitModalState (0);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}

TEST_F (EditorFrames, ABuiltInImageThatDoesNotDecodeIsSkippedWithALogLine)
{
    harness->renderFrame();

    // Not a picture in any format the framework knows. (A PNG that breaks off in the
    // middle cannot be tried here: the system libpng that Debian's JUCE uses ends such
    // a read in a crash inside the framework.)
    static constexpr char notAPng[] = "these bytes are not a picture in any format";
    GLuint textureId = 1;

    ASSERT_TRUE (runOnRenderThread (*harness, [&]
    {
        juce::OpenGLTexture texture;
        harness->access().loadTexture (texture, notAPng, (int) sizeof (notAPng), "broken.png");
        textureId = texture.getTextureID();
    }));

    EXPECT_EQ (textureId, 0u) << "nothing is uploaded";
    EXPECT_TRUE (harness->processor.messageLog.getText().contains ("Could not decode the built-in image broken.png"));

    harness->renderFrame();
}

} // namespace
} // namespace orvane::test
