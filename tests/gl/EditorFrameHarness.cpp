/*
 * Renders the plug-in's OpenGL editor in a real window and checks its pixels for tests. The
 * harness prepares the processor, creates the editor and stops its timer. It then installs hooks
 * that run on the render thread. The frame hook reads back each finished frame and flips its rows
 * into a shared store under a mutex. renderFrame, on the test thread, pumps the message loop and
 * asks for repaints until the store's frame count rises. Expected colours come from built-in
 * artwork, decoded once and cached by name, or from a palette in 256ths. The EditorFrames fixture
 * skips when there is no display and reports shader errors on teardown.
 */
#include "EditorFrameHarness.h"

#include <BinaryData.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace orvane::test
{

using namespace juce::gl;

std::ostream& operator<< (std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb from256ths (int r, int g, int b)
{
    // Maps the 0 to 256 scale to 0 to 255 with lround, which rounds halves away from zero: 128
    // gives 127.5 and rounds to 128, 256 gives 255.
    const auto eightBit = [] (int n) { return (int) std::lround ((double) n * 255.0 / 256.0); };
    return { eightBit (r), eightBit (g), eightBit (b) };
}

Rgb fromUnit (const float* rgb)
{
    // Clamps to 0 to 1 first; 0.5 gives 127.5 and rounds to 128.
    const auto eightBit = [] (float v) { return (int) std::lround (juce::jlimit (0.0f, 1.0f, v) * 255.0f); };
    return { eightBit (rgb[0]), eightBit (rgb[1]), eightBit (rgb[2]) };
}

Rgb scaled (Rgb c, float factor)
{
    // Each channel is rounded to the nearest integer, and the result is not clamped: 200 scaled by
    // 0.5 is 100.
    const auto scale = [factor] (int v) { return (int) std::lround ((float) v * factor); };
    return { scale (c.r), scale (c.g), scale (c.b) };
}

::testing::AssertionResult near (Rgb actual, Rgb expected, int tolerance)
{
    // The tolerance applies to each channel on its own, not to their sum.
    if (std::abs (actual.r - expected.r) <= tolerance
        && std::abs (actual.g - expected.g) <= tolerance
        && std::abs (actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << actual << " instead of " << expected << " (tolerance " << tolerance << ")";
}

//==============================================================================
EditorFrame::EditorFrame() : rgba ((size_t) (width * height * 4)) {}

Rgb EditorFrame::pixel (int x, int row) const
{
    jassert (x >= 0 && x < width && row >= 0 && row < height);
    // rgba is row-major with 4 bytes per pixel, and row 0 is the top row because frameFinished
    // flips the rows. Alpha is ignored.
    const auto* p = rgba.data() + ((size_t) row * width + (size_t) x) * 4;
    return { p[0], p[1], p[2] };
}

juce::Image EditorFrame::toImage() const
{
    // Every pixel is set below, so the image is not cleared.
    juce::Image image (juce::Image::RGB, width, height, false);

    for (int row = 0; row < height; ++row)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = pixel (x, row);
            image.setPixelAt (x, row, juce::Colour ((juce::uint8) c.r, (juce::uint8) c.g, (juce::uint8) c.b));
        }
    }

    return image;
}

::testing::AssertionResult frameMatches (const EditorFrame& frame, Area area,
                                         const std::function<Rgb (int, int)>& expected, int tolerance)
{
    int mismatches = 0;
    std::ostringstream firstFew;

    // The area bounds are inclusive on both ends.
    for (int row = area.top; row <= area.bottom; ++row)
    {
        for (int x = area.left; x <= area.right; ++x)
        {
            const auto actual = frame.pixel (x, row);
            const auto wanted = expected (x, row);

            // Every mismatch is counted, but only the first five are listed in the message.
            if (! near (actual, wanted, tolerance) && ++mismatches <= 5)
                firstFew << "\n  (" << x << ", " << row << "): " << actual << " instead of " << wanted;
        }
    }

    if (mismatches == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << mismatches << " pixels of x " << area.left << "-" << area.right
                                         << ", rows " << area.top << "-" << area.bottom
                                         << " differ by more than " << tolerance << ", first:" << firstFew.str();
}

static Rgb bannerPixel (int x, int row)
{
    // The banner image is sampled at the frame's own coordinates, so the test expects it drawn
    // from the frame's top-left corner.
    return Artwork::pixel ("banner", x, row);
}

::testing::AssertionResult showsBannerAboveTheBar (const EditorFrame& frame)
{
    // Checks rows 0 to 22 across the full width.
    return frameMatches (frame, { 0, 0, EditorFrame::width - 1, 22 }, bannerPixel, 1);
}

::testing::AssertionResult showsBannerUnderTheSwitches (const EditorFrame& frame)
{
    return frameMatches (frame, { 200, 537, 340, 560 }, bannerPixel, 1);
}

::testing::AssertionResult showsTickerAtRest (const EditorFrame& frame)
{
    // The ticker occupies the bottom 21 rows.
    constexpr int tickerTop = EditorFrame::height - 21;

    return frameMatches (frame, { 0, tickerTop, EditorFrame::width - 1, EditorFrame::height - 1 }, [] (int x, int row)
    {
        // x wraps every tickerLength pixels, and the artwork row counts from the ticker's top. The
        // red channel alone gives the grey level.
        const auto v = Artwork::pixel ("modules", x % OrvaneArtwork::tickerLength, row - tickerTop).r;
        return Rgb { v, v, v };
    }, 1);
}

void saveFrameIfRequested (const EditorFrame& frame, const juce::String& name)
{
    // Frames are saved only when ORVANE_FRAME_DIR is set and not empty.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("ORVANE_FRAME_DIR", {});

    if (folder.isEmpty())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    // JUCE's file output stream writes after any existing content, so deleting first makes the PNG
    // replace an older file instead of extending it.
    file.deleteFile();

    if (auto stream = file.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (frame.toImage(), *stream);
}

//==============================================================================
namespace Artwork
{
    const juce::Image& image (const juce::String& name)
    {
        // The cache persists for the whole process. operator[] inserts an invalid image for a new
        // name, so a name that fails to decode is tried again on the next call.
        static std::map<juce::String, juce::Image> decoded;
        auto& image = decoded[name];

        if (! image.isValid())
        {
            int size = 0;
            // Looks the image up under its name with "_png" appended.
            const auto* data = BinaryData::getNamedResource ((name + "_png").toRawUTF8(), size);

            if (data == nullptr)
                throw std::runtime_error ("no built-in image " + name.toStdString());

            image = juce::ImageCache::getFromMemory (data, size);
        }

        return image;
    }

    Rgb pixel (const juce::String& imageName, int x, int y)
    {
        const auto c = image (imageName).getPixelAt (x, y);
        return { c.getRed(), c.getGreen(), c.getBlue() };
    }

    const OrvaneArtwork::PixelSentinel& sentinel (const char* image, const char* cell, int cellIndex, int channel)
    {
        // Linear search in which all four fields must match. A missing sentinel throws instead of
        // yielding a default.
        for (const auto& s : OrvaneArtwork::sentinels)
            if (std::strcmp (s.image, image) == 0 && std::strcmp (s.cell, cell) == 0
                && s.cellIndex == cellIndex && s.channel == channel)
                return s;

        throw std::runtime_error (std::string ("the artwork has no sentinel for ") + image + " " + cell + " "
                                  + std::to_string (cellIndex) + " channel " + std::to_string (channel));
    }
}

Rgb bandColour (int band, int which)
{
    // The editor's band palette, in 256ths: colour 0 for areas, colour 1 for details.
    static constexpr int colours[numBands][2][3] {
        { { 88, 84, 133 },  { 50, 47, 92 } },
        { { 86, 145, 98 },  { 38, 93, 47 } },
        { { 243, 234, 113 }, { 217, 188, 0 } },
        { { 217, 103, 128 }, { 189, 49, 73 } }
    };

    // band must be from 0 to numBands - 1 and which must be 0 or 1; neither is checked.
    const auto& c = colours[band][which];
    return from256ths (c[0], c[1], c[2]);
}

Rgb inactiveColour (int which)
{
    return which == 0 ? from256ths (148, 148, 142) : from256ths (103, 103, 98);
}

//==============================================================================
EditorFrameHarness::EditorFrameHarness()
{
    // Two inputs, two outputs, 48 kHz and 512-sample blocks, set before prepareToPlay uses them.
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    openEditor();
}

EditorFrameHarness::~EditorFrameHarness()
{
    closeEditor();
}

void EditorFrameHarness::openEditor()
{
    // openEditor must not run again until closeEditor has released the previous editor.
    jassert (editorHolder == nullptr);
    editorHolder.reset (processor.createEditor());
    // Fails loudly if createEditor returns some other editor type, because every accessor depends
    // on it.
    auto* orvaneEditor = dynamic_cast<OrvaneAudioProcessorEditor*> (editorHolder.get());

    if (orvaneEditor == nullptr)
        throw std::runtime_error ("createEditor made no Orvane editor");

    testAccess = std::make_unique<EditorTestAccess> (*orvaneEditor);

    // Before any message is dispatched: no tick runs, and the first frame shows the
    // state the constructor set up.
    testAccess->stopTimer();

    // The hooks are in place before the window exists, so before the render thread
    // creates the context and calls them.
    testAccess->reportShaderError() = [frames = store] (const juce::String& title, const juce::String&)
    {
        const std::lock_guard<std::mutex> guard (frames->lock);
        frames->shaderErrors.add (title);
    };

    testAccess->frameFinished() = [frames = store]
    {
        EditorFrame frame;
        // Reads the whole frame, origin at the bottom left, into a local buffer so the mutex is
        // held only for the copy below.
        glReadPixels (0, 0, EditorFrame::width, EditorFrame::height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());

        std::vector<GLenum> errors;

        // Bounded: a lost context keeps reporting errors.
        for (int i = 0; i < 8; ++i)
        {
            const auto error = glGetError();

            if (error == GL_NO_ERROR)
                break;

            errors.push_back (error);
        }

        // OpenGL's rows run from the bottom up.
        const auto rowBytes = (size_t) EditorFrame::width * 4;
        // The lock is taken only after all GL calls have finished.
        const std::lock_guard<std::mutex> guard (frames->lock);

        // Top row 0 of the store takes GL row height - 1, and so on down.
        for (int row = 0; row < EditorFrame::height; ++row)
            std::memcpy (frames->latest.rgba.data() + (size_t) row * rowBytes,
                         frame.rgba.data() + (size_t) (EditorFrame::height - 1 - row) * rowBytes, rowBytes);

        frames->errors.insert (frames->errors.end(), errors.begin(), errors.end());
        // renderFrame waits on this counter.
        ++frames->framesDelivered;
    };

    orvaneEditor->setTopLeftPosition (20, 20);
    // Adding the editor to the desktop creates the window, which leads the render thread to create
    // the context.
    orvaneEditor->addToDesktop (0);
    orvaneEditor->setVisible (true);
}

void EditorFrameHarness::closeEditor()
{
    // testAccess wraps the editor, so it is released before the editor is destroyed.
    testAccess.reset();
    editorHolder.reset();
}

EditorFrame EditorFrameHarness::renderFrame()
{
    // The count is captured before any repaint request, so a frame finished earlier does not
    // satisfy the wait.
    const auto framesBefore = [this]
    {
        const std::lock_guard<std::mutex> guard (store->lock);
        return store->framesDelivered;
    }();

    constexpr juce::uint32 giveUpAfterMs = 30000, askAgainAfterMs = 1000;
    const auto start = juce::Time::getMillisecondCounter();
    juce::uint32 lastRequest = 0;

    for (;;)
    {
        {
            const std::lock_guard<std::mutex> guard (store->lock);

            if (store->framesDelivered > framesBefore)
            {
                // Errors are reported with the frame that collected them and cleared for the next
                // one. The latest frame is copied out while the lock is held.
                const auto errors = std::exchange (store->errors, {});

                for (auto error : errors)
                    ADD_FAILURE() << "the frame raised OpenGL error 0x" << std::hex << error;

                return store->latest;
            }
        }

        const auto now = juce::Time::getMillisecondCounter();

        // Unsigned subtraction keeps the elapsed time correct across a wrap of the millisecond
        // counter.
        if (now - start > giveUpAfterMs)
            throw std::runtime_error ("the editor delivered no frame within 30 s");

        // The context may not exist yet when the first request arrives; ask again.
        if (lastRequest == 0 || now - lastRequest > askAgainAfterMs)
        {
            access().openGLContext().triggerRepaint();
            lastRequest = now;
        }

        // Pumps messages for 5 ms so the editor's repaint and window work can run.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

void EditorFrameHarness::tick (int numTicks)
{
    access().tick (numTicks);
}

void EditorFrameHarness::freezeAnimations()
{
    auto& a = access();
    // Fixes the lid open, the pupils, the logo and the ticker scroll so repeated frames are
    // identical.
    a.lidClosure() = 0.0f;
    a.lidClosing() = false;

    // (-6, 59) centres the Low column's pupil in its eye.
    a.pupilPosition()[0] = a.pupilTarget()[0] = -6.0f;
    a.pupilPosition()[1] = a.pupilTarget()[1] = 59.0f;
    a.logoAnimation() = -1.0f;
    a.scrollPhase() = 0.0f;
}

void EditorFrameHarness::setParameter (const juce::String& id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);

    if (parameter == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());

    // Converts the plain value to 0 to 1 through the parameter's own range, and the host is
    // notified as for a user change.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

juce::MouseEvent EditorFrameHarness::mouseEventAt (int x, int y)
{
    const auto position = juce::Point<int> (x, y).toFloat();
    const auto now = juce::Time::getCurrentTime();

    // Builds a single-click event at the given point with the editor as both event and originating
    // component, and the same point as mouse-down position.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &editor(), &editor(), now, position, now, 1, false);
}

void EditorFrameHarness::moveMouse (int x, int y)
{
    editor().mouseMove (mouseEventAt (x, y));
}

void EditorFrameHarness::click (int x, int y)
{
    // The move comes first so hover state matches the click position, as it would with a real
    // mouse.
    moveMouse (x, y);
    editor().mouseDown (mouseEventAt (x, y));
    editor().mouseUp (mouseEventAt (x, y));
}

juce::StringArray EditorFrameHarness::shaderErrors() const
{
    const std::lock_guard<std::mutex> guard (store->lock);
    // Returns a copy taken under the lock, since the render thread may add to the list.
    return store->shaderErrors;
}

//==============================================================================
void EditorFrames::SetUp()
{
    // Without a primary display no window or GL context can exist, so the test is skipped.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    harness = std::make_unique<EditorFrameHarness>();
}

void EditorFrames::TearDown()
{
    // harness is null when SetUp skipped.
    if (harness == nullptr)
        return;

    // A shader that does not compile would put up a message box in front of the user.
    const auto errors = harness->shaderErrors();
    EXPECT_TRUE (errors.isEmpty()) << "the editor reported shader errors: " << errors.joinIntoString (", ");
    harness.reset();
}

} // namespace orvane::test
