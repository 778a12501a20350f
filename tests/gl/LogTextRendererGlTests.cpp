// Needs a display: run under tools/xvfb-juce.sh. Draws into an offscreen frame
// buffer and compares every pixel with the picture the glyph cells should make.

#include "processor/MessageLog.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <memory>

using namespace juce::gl;

namespace
{

constexpr int background = 153;  // 0.6 of full scale
// Each glyph cell is 8 wide and 16 tall, both in the atlas, which holds 16 x 16 of them (one per
// byte value), and in the frame.
constexpr int cellWidth = 8, cellHeight = 16;

/** Whether pixel (column, row) of a byte's cell is part of the glyph, row 0 at the top. */
using GlyphPixels = std::function<bool (int byte, int column, int row)>;

// Every cell gets its own irregular pattern, so a wrong cell, a mirrored or
// upside-down glyph or a one-pixel shift all change the picture.
bool scrambledGlyphPixel (int byte, int column, int row)
{
    // Mixes the byte with the row and column, then shifts and multiplies so that the lowest bit,
    // which decides the pixel, depends on all three.
    auto h = (juce::uint32) byte * 2654435761u ^ (juce::uint32) (row * 40503 + column * 97);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 1u) != 0;
}

juce::Image makeScrambledAtlas()
{
    // The final true clears the image to black, so only glyph pixels are white; byte b's cell sits
    // at column b % 16, row b / 16, so 'A' (65) fills x 8-15, y 64-79.
    juce::Image atlas (juce::Image::RGB, 16 * cellWidth, 16 * cellHeight, true);

    for (int byte = 0; byte < 256; ++byte)
        for (int row = 0; row < cellHeight; ++row)
            for (int column = 0; column < cellWidth; ++column)
                if (scrambledGlyphPixel (byte, column, row))
                    atlas.setPixelAt ((byte % 16) * cellWidth + column, (byte / 16) * cellHeight + row, juce::Colours::white);

    return atlas;
}

/** One drawn cell: its byte and its bottom-left corner in frame pixels, y up. */
struct Cell
{
    int byte, left, bottom;
};

// Lays the bytes out left to right, one cell width apart, all on the same bottom, stopping at the
// terminating zero; the unsigned char cast keeps bytes from 128 up as 128-255 rather than
// negative.
std::vector<Cell> row (const char* bytes, int left, int bottom)
{
    std::vector<Cell> cells;

    for (auto* b = bytes; *b != 0; ++b, left += cellWidth)
        cells.push_back ({ (unsigned char) *b, left, bottom });

    return cells;
}

// a is taken by value, so the caller's lists stay as they were.
std::vector<Cell> operator+ (std::vector<Cell> a, const std::vector<Cell>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** Red channel, bottom row first. */
struct Frame
{
    // Every pixel starts at the cleared background, so pixels that no cell covers are expected
    // untouched.
    Frame (int w, int h) : width (w), height (h), red ((size_t) (w * h), background) {}

    // Index y * width + x with y counting up, the row order glReadPixels returns.
    int& at (int x, int y) { return red[(size_t) (y * width + x)]; }

    int width, height;
    std::vector<int> red;
};

Frame expectedFrame (int width, int height, const std::vector<Cell>& cells, const GlyphPixels& glyphPixel)
{
    Frame frame (width, height);

    for (const auto& cell : cells)
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                frame.at (cell.left + x, cell.bottom + y) = glyphPixel (cell.byte, x, cellHeight - 1 - y) ? 255 : background / 2;

    return frame;
}

void expectFramesMatch (const Frame& actual, const Frame& expected)
{
    ASSERT_EQ (actual.red.size(), expected.red.size());
    int mismatches = 0;

    // A difference of 1 is allowed for rounding; only the first five mismatches are reported, but
    // every one is counted.
    for (size_t i = 0; i < actual.red.size(); ++i)
        if (std::abs (actual.red[i] - expected.red[i]) > 1 && ++mismatches <= 5)
            ADD_FAILURE() << "pixel (" << (int) i % actual.width << ", " << (int) i / actual.width << "): "
                          << actual.red[i] << " instead of " << expected.red[i];

    EXPECT_EQ (mismatches, 0);
}

/** A window on the desktop with an OpenGL context, and a way to run code on its
    render thread with the context current.
*/
class GlHarness
{
public:
    explicit GlHarness (juce::OpenGLContext::OpenGLVersion version)
    {
        // A small window is enough because the tests draw into their own frame buffers; with
        // component painting off, JUCE does not paint the window into the context.
        window.setBounds (20, 20, 64, 64);
        window.addToDesktop (0);
        window.setVisible (true);

        context.setOpenGLVersionRequired (version);
        context.setComponentPaintingEnabled (false);
        context.attachTo (window);
    }

    ~GlHarness()
    {
        // Detaching in the body happens before any member is destroyed, and window, declared after
        // context, would otherwise go first.
        context.detach();
    }

    /** Gives up after a while rather than hanging the test run. */
    bool runOnRenderThread (std::function<void()> job)
    {
        // The event is shared with the job, so a job that finishes after the 20-second wait has
        // given up still signals a live object.
        auto done = std::make_shared<juce::WaitableEvent>();
        context.executeOnGLThread ([job, done] (juce::OpenGLContext&) { job(); done->signal(); }, false);
        return done->wait (20000);
    }

    juce::OpenGLContext context;

private:
    juce::Component window;
};

/** What the editor provides around the log: a frame to draw into, blending, and
    the unit quad bound as the array buffer.
*/
class OffscreenFrame
{
public:
    OffscreenFrame (juce::OpenGLContext& context, int w, int h) : width (w), height (h)
    {
        frameBuffer.initialise (context, width, height);
        frameBuffer.makeCurrentRenderingTarget();
        glViewport (0, 0, width, height);

        // A core profile cannot draw without a bound vertex array, so one is made and left bound.
        glGenVertexArrays (1, &vertexArray);
        glBindVertexArray (vertexArray);

        // The four corners of the unit square, two floats each; the buffer stays bound as the
        // array buffer for the renderer to use.
        const GLfloat unitQuad[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
        glGenBuffers (1, &quadBuffer);
        glBindBuffer (GL_ARRAY_BUFFER, quadBuffer);
        glBufferData (GL_ARRAY_BUFFER, sizeof (unitQuad), unitQuad, GL_STATIC_DRAW);

        // Blending is on, as in the editor, so what the renderer draws mixes with the cleared
        // grey.
        glEnable (GL_BLEND);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        clear();
    }

    ~OffscreenFrame()
    {
        glDeleteBuffers (1, &quadBuffer);
        glDeleteVertexArrays (1, &vertexArray);
        // The frame buffer stops being the target before its storage is released.
        frameBuffer.releaseAsRenderingTarget();
        frameBuffer.release();
    }

    void clear()
    {
        // Clears to 153 / 255, so an untouched pixel reads back with red 153.
        const auto grey = (float) background / 255.0f;
        glClearColor (grey, grey, grey, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
    }

    Frame read() const
    {
        std::vector<GLubyte> rgba ((size_t) (width * height * 4));
        // Rows are packed with no padding so they fill the vector exactly; they come back bottom
        // row first, the same order as Frame.
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());

        Frame frame (width, height);

        for (size_t i = 0; i < frame.red.size(); ++i)
            frame.red[i] = rgba[i * 4];

        return frame;
    }

    const int width, height;

private:
    juce::OpenGLFrameBuffer frameBuffer;
    GLuint vertexArray = 0, quadBuffer = 0;
};

const char* profileName (juce::OpenGLContext::OpenGLVersion version)
{
    // Names the test instances; asking for openGL3_2 makes JUCE request a core profile, and the
    // other value leaves the default.
    return version == juce::OpenGLContext::openGL3_2 ? "CoreProfile" : "DefaultProfile";
}

class LogTextGl : public ::testing::TestWithParam<juce::OpenGLContext::OpenGLVersion>
{
protected:
    void SetUp() override
    {
        // Without a display no window or context can be made, so the whole suite is skipped.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";

        harness = std::make_unique<GlHarness> (GetParam());
    }

    void onRenderThread (std::function<void()> job)
    {
        ASSERT_TRUE (harness->runOnRenderThread (std::move (job))) << "the render thread never ran the job";
    }

    std::unique_ptr<GlHarness> harness;
};

//==============================================================================
constexpr int caseWidth = 96;   // 11 cells fit on a line before it wraps
// Tall enough for the twelve lines of the every-ASCII case, which reach from row 8 up to row 200.
constexpr int caseHeight = 224;

struct DrawCase
{
    const char* name;
    juce::String text;
    int anchorX, anchorY;   // frame pixels
    // From the cases below: alignX 0 puts each line's start on the anchor, 1 its end and 0.5 its
    // centre, each line on its own; alignY 1 puts the bottom of the last line on the anchor and 0
    // the top of the first.
    float alignX, alignY;
    std::vector<Cell> cells;
};

juce::String utf8 (const char* bytes)
{
    // Decodes the bytes as UTF-8, so the string holds characters while the renderer is expected to
    // draw one cell per encoded byte.
    return juce::String (juce::CharPointer_UTF8 (bytes));
}

juce::String everyAsciiByteButNewline()
{
    juce::String text;

    for (int byte = 1; byte < 128; ++byte)
        if (byte != '\n')
            text += juce::String::charToString ((juce::juce_wchar) byte);

    return text;
}

std::vector<Cell> everyAsciiByteButNewlineIn12LinesOf11()
{
    std::vector<Cell> cells;
    int i = 0;

    for (int byte = 1; byte < 128; ++byte)
    {
        if (byte == '\n')
            continue;

        // The 126 bytes fall eleven per line over twelve lines, line i / 11 counted from the top,
        // with bottom 8 + (11 - line) * 16: the first line sits at 184 and the twelfth, with 5
        // cells, at 8.
        cells.push_back ({ byte, (i % 11) * cellWidth, 8 + (11 - i / 11) * cellHeight });
        ++i;
    }

    return cells;
}

std::vector<DrawCase> drawCases()
{
    // Worked alignment: abcd, 32 wide, centred on 48, covers 32-64 and ef covers 40-56; a full
    // eleven-byte last line is followed by an empty line, which lifts it to bottom 24.
    return {
        { "one line from the anchor",        "Hi",       16, 8,   0.0f, 1.0f, row ("Hi", 16, 8) },
        { "newest line at the bottom",       "ab\ncd",   8,  8,   0.0f, 1.0f, row ("ab", 8, 24) + row ("cd", 8, 8) },
        { "first line hanging from the top", "ab\ncd",   8,  72,  0.0f, 0.0f, row ("ab", 8, 56) + row ("cd", 8, 40) },
        { "lines ending at the anchor",      "abc\nd",   88, 8,   1.0f, 1.0f, row ("abc", 64, 24) + row ("d", 80, 8) },
        { "lines centred on the anchor",     "abcd\nef", 48, 8,   0.5f, 1.0f, row ("abcd", 32, 24) + row ("ef", 40, 8) },
        { "wrap after the eleventh byte",    "ABCDEFGHIJKLM", 0, 8, 0.0f, 1.0f, row ("ABCDEFGHIJK", 0, 24) + row ("LM", 0, 8) },
        { "no empty line before a newline",  "ABCDEFGHIJK\nx", 0, 8, 0.0f, 1.0f, row ("ABCDEFGHIJK", 0, 24) + row ("x", 0, 8) },
        { "empty line after a full last line", "ABCDEFGHIJK", 0, 8, 0.0f, 1.0f, row ("ABCDEFGHIJK", 0, 24) },
        { "empty lines take space",          "\n\nz",    0,  8,   0.0f, 1.0f, row ("z", 0, 8) },
        { "each UTF-8 byte its own cell",    utf8 ("\xc3\xa9\xe2\x82\xac"), 8, 8, 0.0f, 1.0f, row ("\xc3\xa9\xe2\x82\xac", 8, 8) },
        { "control bytes drawn as glyphs",   "\t\r\x01", 8,  8,   0.0f, 1.0f, row ("\t\r\x01", 8, 8) },
        { "every ASCII cell",                everyAsciiByteButNewline(), 0, 8, 0.0f, 1.0f, everyAsciiByteButNewlineIn12LinesOf11() },
        { "empty text",                      {},         8,  8,   0.0f, 1.0f, {} },
    };
}

TEST_P (LogTextGl, PutsEveryGlyphWhereItBelongs)
{
    const auto cases = drawCases();
    std::vector<Frame> frames;

    onRenderThread ([&]
    {
        // All cases share one frame and one renderer inside a single job, and the frame is cleared
        // before each so no case leaves marks in the next.
        OffscreenFrame frame (harness->context, caseWidth, caseHeight);
        orvane::LogTextRenderer renderer;
        renderer.initialiseGL (harness->context, caseWidth, caseHeight, makeScrambledAtlas());

        for (const auto& c : cases)
        {
            frame.clear();
            // The anchor is passed as a fraction of the frame's size, e.g. 16 / 96 across.
            renderer.drawText (c.text, (float) c.anchorX / caseWidth, (float) c.anchorY / caseHeight, c.alignX, c.alignY);
            frames.push_back (frame.read());
        }

        renderer.releaseGL();
    });

    ASSERT_EQ (frames.size(), cases.size());

    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE (cases[i].name);
        // Comparison runs on the test thread after the job, against the frame worked out from the
        // case's cells.
        expectFramesMatch (frames[i], expectedFrame (caseWidth, caseHeight, cases[i].cells, scrambledGlyphPixel));
    }
}

// The editor can close and open again: each new context gets a new program and
// texture, and a released renderer draws nothing.
TEST_P (LogTextGl, DrawsAgainAfterReleaseAndReinitialise)
{
    std::vector<Frame> frames;

    onRenderThread ([&]
    {
        OffscreenFrame frame (harness->context, caseWidth, caseHeight);
        orvane::LogTextRenderer renderer;

        renderer.initialiseGL (harness->context, caseWidth, caseHeight, makeScrambledAtlas());
        renderer.releaseGL();
        // Drawing after releaseGL is expected to leave the frame at the background.
        renderer.drawText ("gone", 16.0f / caseWidth, 8.0f / caseHeight, 0.0f, 1.0f);
        frames.push_back (frame.read());

        // The frame is not cleared again, so the second frame matching only "back" also shows that
        // "gone" left nothing behind.
        renderer.initialiseGL (harness->context, caseWidth, caseHeight, makeScrambledAtlas());
        renderer.drawText ("back", 16.0f / caseWidth, 8.0f / caseHeight, 0.0f, 1.0f);
        frames.push_back (frame.read());
        renderer.releaseGL();
    });

    ASSERT_EQ (frames.size(), 2u);
    {
        SCOPED_TRACE ("after release");
        expectFramesMatch (frames[0], expectedFrame (caseWidth, caseHeight, {}, scrambledGlyphPixel));
    }
    {
        SCOPED_TRACE ("after initialising again");
        expectFramesMatch (frames[1], expectedFrame (caseWidth, caseHeight, row ("back", 16, 8), scrambledGlyphPixel));
    }
}

//==============================================================================
// The log as the editor draws it, with the built-in atlas: in the 478 x 582 view
// the text block's bottom-left corner is at (4.78, 5.82), which lands the cells
// on whole pixels from (5, 6); the newest line is the bottom one.
TEST_P (LogTextGl, DrawsTheNewestMessagesAtTheBottomLeftOfTheEditor)
{
    constexpr int editorWidth = 478, editorHeight = 582;

    orvane::MessageLog log;
    log.addMessage ("older");
    log.addMessage ("newer");

    const auto lines = juce::StringArray::fromTokens (log.getText(), "\n", {});
    ASSERT_EQ (lines.size(), orvane::MessageLog::numLines);
    // The two last lines are expected one cell height apart, at bottoms 22 and 6, from x 5, as the
    // corner at (4.78, 5.82) rounds.
    const auto expectedCells = row (lines[18].toRawUTF8(), 5, 22) + row (lines[19].toRawUTF8(), 5, 6);

    const auto atlas = juce::ImageCache::getFromMemory (BinaryData::selector_png, BinaryData::selector_pngSize);
    // The indexing below needs the built-in atlas to be exactly 16 x 16 cells of 8 x 16.
    ASSERT_EQ (atlas.getBounds(), juce::Rectangle<int> (0, 0, 16 * cellWidth, 16 * cellHeight));

    const GlyphPixels builtInGlyphPixel = [atlas] (int byte, int column, int glyphRow)
    {
        // A pixel counts as glyph where the atlas's red is above 127.
        return atlas.getPixelAt ((byte % 16) * cellWidth + column, (byte / 16) * cellHeight + glyphRow).getRed() > 127;
    };

    std::unique_ptr<Frame> drawn;

    onRenderThread ([&]
    {
        OffscreenFrame frame (harness->context, editorWidth, editorHeight);
        // The log draws into the bound frame with its own renderer and is released before the job
        // ends, while the context is still current.
        log.initialiseGL (&harness->context, editorWidth, editorHeight);
        log.render();
        drawn = std::make_unique<Frame> (frame.read());
        log.releaseGL();
    });

    ASSERT_NE (drawn, nullptr);
    expectFramesMatch (*drawn, expectedFrame (editorWidth, editorHeight, expectedCells, builtInGlyphPixel));
}

// Every test in the suite runs once per profile, named CoreProfile or DefaultProfile.
INSTANTIATE_TEST_SUITE_P (Profiles, LogTextGl,
                          ::testing::Values (juce::OpenGLContext::defaultGLVersion, juce::OpenGLContext::openGL3_2),
                          [] (const auto& paramInfo) { return std::string (profileName (paramInfo.param)); });

} // namespace
