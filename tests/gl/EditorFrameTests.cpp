// Whole frames of the editor at rest: the frame it opens with, the background and
// the ticker, the crossover bar, the empty slots, the eyes, the message log, and the
// same frame again after closing and reopening. Fresh processor: all slots empty,
// crossovers 0.25 / 0.5 / 0.75, gains 0.5, wet 1.

#include "EditorFrameHarness.h"

#include <cmath>
#include <cstring>

namespace orvane::test
{
namespace
{

struct Probe
{
    const char* what;
    int x, row;
    Rgb expected;
    int tolerance;
};

void expectProbes (const EditorFrame& frame, std::initializer_list<Probe> probes)
{
    for (const auto& p : probes)
        EXPECT_TRUE (near (frame.pixel (p.x, p.row), p.expected, p.tolerance)) << p.what << " at (" << p.x << ", " << p.row << ")";
}

TEST_F (EditorFrames, OpensWithTheLidClosedOverTheLowEye)
{
    // Nothing has ticked yet: the eyelid starts fully closed over the eye at (42, 454).
    const auto first = harness->renderFrame();
    saveFrameIfRequested (first, "frame-default");

    const auto lid = first.pixel (42, 454);
    EXPECT_TRUE (near (lid, { 69, 65, 117 }, 8)) << "the lid in the Low band's colours";
    EXPECT_GT (lid.b, lid.r + 30) << "the lid is blue-violet: " << lid;

    // Barely closed, the lid is not drawn; the pupil looks up, out of the way.
    auto& a = harness->access();
    a.lidClosure() = 0.05f;
    a.lidClosing() = false;
    a.pupilPosition()[0] = -6.0f;
    a.pupilPosition()[1] = 75.0f;
    const auto open = harness->renderFrame();
    EXPECT_TRUE (near (open.pixel (42, 454), Artwork::pixel ("banner", 42, 454), 2)) << "the bare eye socket";
}

TEST_F (EditorFrames, BackgroundAndTickerAreUpright)
{
    const auto frame = harness->renderFrame();

    EXPECT_TRUE (showsBannerAboveTheBar (frame));
    EXPECT_TRUE (showsBannerUnderTheSwitches (frame));
    EXPECT_TRUE (showsTickerAtRest (frame));

    // The checks above compare the frame with the picture itself, which a flipped or
    // mirrored picture passes; the caption stands at the top right only, and its pixel
    // is known apart from the picture.
    const auto& caption = Artwork::sentinel ("banner", "caption", 0, -1);
    EXPECT_TRUE (near (frame.pixel (caption.x, caption.y), { caption.r, caption.g, caption.b }, 1))
        << "the FOUR / BAND / FX caption, neither flipped nor mirrored";
}

TEST_F (EditorFrames, CrossoverBarShowsTheBandsSplitAtTheCrossovers)
{
    const auto frame = harness->renderFrame();

    // Crossovers 0.25 and 0.75 fall on the centres of pixels 156 and 321; 0.5 lies
    // half a pixel left of pixel 239's centre, 0.379 of the way out of the dark line.
    expectProbes (frame, {
        { "Low",                       100, 40, bandColour (0, 0), 2 },
        { "Low Mid",                   200, 40, bandColour (1, 0), 2 },
        { "High Mid",                  280, 40, bandColour (2, 0), 2 },
        { "High",                      380, 40, bandColour (3, 0), 2 },
        { "on the first crossover",    156, 40, { 0, 0, 0 }, 3 },
        { "on the third crossover",    321, 40, { 0, 0, 0 }, 3 },
        { "next to the second",        239, 40, scaled (bandColour (2, 0), 0.379f), 3 },
        { "clear of the first",        160, 40, bandColour (1, 0), 2 },
        { "top row",                   200, 23, bandColour (1, 0), 2 },
        { "bottom row",                200, 74, bandColour (1, 0), 2 },
    });
}

TEST_F (EditorFrames, EmptySlotsShowTheirBandsColours)
{
    const auto frame = harness->renderFrame();
    const auto& background = Artwork::sentinel ("dbg_txt", "face", 0, 0);
    const auto& lettering = Artwork::sentinel ("dbg_txt", "face", 0, 1);

    for (int b = 0; b < numBands; ++b)
    {
        for (int s = 0; s < numSlots; ++s)
        {
            SCOPED_TRACE (testing::Message() << "band " << b << ", slot " << s);
            const auto left = 11 + 114 * b, top = 106 + 78 * s;

            expectProbes (frame, {
                { "face background", left + background.x, top + background.y, bandColour (b, 0), 2 },
                { "plus sign",       left + lettering.x,  top + lettering.y,  bandColour (b, 1), 2 },
            });
        }
    }
}

TEST_F (EditorFrames, PupilsPointAtTheCrossoversAndGains)
{
    harness->freezeAnimations();
    const auto frame = harness->renderFrame();
    const auto socket = [] (int x, int row) { return Artwork::pixel ("banner", x, row); };
    const Rgb black { 0, 0, 0 };

    // Each pupil sits 8 px from its eye's centre (row 454): straight up for 0.5,
    // turned 144 degrees left or right for 0 and 1. The mirrored points stay bare.
    expectProbes (frame, {
        { "crossover 0.25",        148, 451, black, 10 },
        { "crossover 0.5",         270, 446, black, 10 },
        { "crossover 0.75",        391, 451, black, 10 },
        { "mirror of 0.25",        164, 451, socket (164, 451), 2 },
        { "mirror of 0.5",         270, 462, socket (270, 462), 2 },
        { "mirror of 0.75",        376, 451, socket (376, 451), 2 },
    });

    for (int b = 0; b < numBands; ++b)
    {
        SCOPED_TRACE (testing::Message() << "gain of band " << b);
        const auto x = 94 + 114 * b;
        expectProbes (frame, {
            { "gain 0.5",       x, 446, black, 10 },
            { "mirror",         x, 462, socket (x, 462), 2 },
        });
    }
}

TEST_F (EditorFrames, LogoSweepLightsTheLogoWhereItPasses)
{
    // The logo is the cell at (576, 1056) of base.png, 192 x 96, drawn from the left
    // edge over rows 465-560: its red marks the figure, drawn light grey where the
    // green sweep, read logoAnimation cells further right, lets it through.
    constexpr int cellLeft = 576, cellTop = 1056, cellWidth = 192, top = 465;
    const auto& figure = Artwork::sentinel ("base", "logo", 0, 0);
    const auto& sweep = Artwork::sentinel ("base", "logoSweep", 0, 1);
    const auto x = figure.x - cellLeft, row = top + figure.y - cellTop;
    const auto background = Artwork::pixel ("banner", x, row);

    harness->freezeAnimations();
    EXPECT_TRUE (near (harness->renderFrame().pixel (x, row), background, 2)) << "at rest the logo is the background's";

    harness->access().logoAnimation() = (float) (sweep.x - figure.x) / (float) cellWidth;
    const auto frame = harness->renderFrame();

    const auto opacity = (float) Artwork::image ("base").getPixelAt (sweep.x, figure.y).getGreen() / 255.0f;
    const auto grey = 190.0f / 256.0f * 255.0f;
    const auto blend = [&] (int channel) { return (int) std::lround ((float) channel * (1.0f - opacity) + grey * opacity); };
    EXPECT_TRUE (near (frame.pixel (x, row), { blend (background.r), blend (background.g), blend (background.b) }, 2))
        << "under the sweep, at opacity " << opacity;
}

TEST_F (EditorFrames, FailedRestoreShowsItsLogLineUprightAtTheBottomLeft)
{
    harness->freezeAnimations();
    const auto before = harness->renderFrame();

    const char garbage[] = "no saved state here";
    harness->processor.setStateInformation (garbage, (int) sizeof (garbage));

    const auto lines = juce::StringArray::fromLines (harness->processor.messageLog.getText());
    ASSERT_FALSE (lines.isEmpty());
    const auto newest = lines[lines.size() - 1];
    ASSERT_TRUE (newest.contains ("Error loading saved data")) << newest;

    harness->freezeAnimations();
    const auto after = harness->renderFrame();

    // The newest line's 8 x 16 cells start at x 5 over rows 560-575, drawn over the
    // ticker: glyph pixels white, the rest of each cell at half brightness.
    const auto& atlas = Artwork::image ("selector");
    const auto* bytes = newest.toRawUTF8();
    const auto numCells = (int) std::strlen (bytes);

    for (int i = 0; i < numCells; ++i)
    {
        const auto byte = (int) (unsigned char) bytes[i];
        const auto left = 5 + 8 * i;
        SCOPED_TRACE (testing::Message() << "cell " << i << " ('" << (char) byte << "')");

        EXPECT_TRUE (frameMatches (after, { left, 560, left + 7, 575 }, [&] (int x, int row)
        {
            const auto glyph = atlas.getPixelAt ((byte % 16) * 8 + x - left, (byte / 16) * 16 + row - 560).getRed() > 127;
            return glyph ? Rgb { 255, 255, 255 } : scaled (before.pixel (x, row), 0.5f);
        }, 2));
    }
}

TEST_F (EditorFrames, ReopenedEditorDrawsTheSameFrame)
{
    const auto first = harness->renderFrame();

    harness->closeEditor();
    harness->openEditor();
    const auto reopened = harness->renderFrame();

    EXPECT_TRUE (frameMatches (reopened, { 0, 0, EditorFrame::width - 1, EditorFrame::height - 1 },
                               [&] (int x, int row) { return first.pixel (x, row); }, 0));
}

} // namespace
} // namespace orvane::test
