#pragma once

// The real editor in a window under Xvfb with Mesa, and whole frames read back
// from it. Needs a display: run under tools/xvfb-juce.sh.

#include "EditorTestAccess.h"

#include <ArtworkSentinels.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane::test
{

struct Rgb
{
    int r, g, b;
};

std::ostream& operator<< (std::ostream&, const Rgb&);

/** A colour given in 256ths per channel (the editor's colour tables), as 8 bits. */
Rgb from256ths (int r, int g, int b);

/** A colour with channels 0 to 1, as 8 bits. */
Rgb fromUnit (const float* rgb);

Rgb scaled (Rgb, float factor);

::testing::AssertionResult near (Rgb actual, Rgb expected, int tolerance);

//==============================================================================
/** One frame as the editor drew it, 478 x 582, rows counted from the top. */
class EditorFrame
{
public:
    static constexpr int width = EditorLayout::width;
    static constexpr int height = EditorLayout::height;

    EditorFrame();

    Rgb pixel (int x, int row) const;

    /** The frame as an image, for looking at it. */
    juce::Image toImage() const;

    /** RGBA, top row first. */
    std::vector<juce::uint8> rgba;
};

/** An inclusive rectangle of frame pixels. */
struct Area
{
    int left, top, right, bottom;
};

/** Compares every pixel of the area with the expected colour for it; lists the
    first few that differ by more than the tolerance in any channel. */
::testing::AssertionResult frameMatches (const EditorFrame& frame, Area area,
                                         const std::function<Rgb (int x, int row)>& expected, int tolerance);

/** The title strip (rows 0-22), where nothing is drawn over the background picture,
    shows it unchanged. */
::testing::AssertionResult showsBannerAboveTheBar (const EditorFrame& frame);

/** So does the strip under the switches (x 200-340, rows 537-560). */
::testing::AssertionResult showsBannerUnderTheSwitches (const EditorFrame& frame);

/** The bottom 21 rows show the ticker's notice, grey, with the scroll phase at 0. */
::testing::AssertionResult showsTickerAtRest (const EditorFrame& frame);

/** Writes the frame as PNG into the folder named by ORVANE_FRAME_DIR, if that is set. */
void saveFrameIfRequested (const EditorFrame& frame, const juce::String& name);

//==============================================================================
/** The built-in images as the framework decodes them, and their sentinel pixels. */
namespace Artwork
{
    /** file name without ".png", for example "banner" */
    const juce::Image& image (const juce::String& name);

    Rgb pixel (const juce::String& imageName, int x, int y);

    const OrvaneArtwork::PixelSentinel& sentinel (const char* image, const char* cell, int cellIndex, int channel);
}

/** Band colours 0 (areas) and 1 (deeper details), as the editor's palette defines them. */
Rgb bandColour (int band, int which);
Rgb inactiveColour (int which);

//==============================================================================
/** A prepared processor with its editor on the desktop, the editor's timer stopped,
    so the state only changes when a test changes it or ticks.

    Frames: every frame the editor finishes is read back on the render thread;
    renderFrame() asks for a new one and runs the message loop until it arrives
    (the render thread needs the message-manager lock for every frame).
*/
class EditorFrameHarness
{
public:
    EditorFrameHarness();
    ~EditorFrameHarness();

    /** The next frame, drawn from the state as it is now. Throws when none arrives;
        reports any OpenGL error raised during the frames since the last call. */
    EditorFrame renderFrame();

    void closeEditor();
    void openEditor();

    /** Runs the editor's timer tick, as the running timer would. */
    void tick (int numTicks = 1);

    /** Stops the idle animations where they rest: eyes open and centred, logo sweep
        and ticker at their start. Ticks move them again. */
    void freezeAnimations();

    /** Sets a parameter by its plain value, as a host would on the message thread. */
    void setParameter (const juce::String& id, float plainValue);

    void moveMouse (int x, int y);
    void click (int x, int y);

    /** Titles of the shader errors the editor reported since it was opened. */
    juce::StringArray shaderErrors() const;

    EditorTestAccess& access()                  { return *testAccess; }
    OrvaneAudioProcessorEditor& editor()        { return testAccess->editor; }

    OrvaneAudioProcessor processor;

private:
    struct FrameStore
    {
        std::mutex lock;
        EditorFrame latest;
        int framesDelivered = 0;
        std::vector<GLenum> errors;
        juce::StringArray shaderErrors;
    };

    juce::MouseEvent mouseEventAt (int x, int y);

    std::shared_ptr<FrameStore> store = std::make_shared<FrameStore>();
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    std::unique_ptr<EditorTestAccess> testAccess;
};

/** Tests that open the editor; skipped without a display. */
class EditorFrames : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<EditorFrameHarness> harness;
};

} // namespace orvane::test
