// Whole frames of the editor while something moves or flows through it: the spectrum
// of the output, a module-type chooser sliding in, and the cross-fade between the
// two presets.

#include "EditorFrameHarness.h"

#include <cmath>

namespace orvane::test
{
namespace
{

constexpr Area wholeFrame { 0, 0, EditorFrame::width - 1, EditorFrame::height - 1 };

std::function<Rgb (int, int)> sameAs (const EditorFrame& frame)
{
    return [&frame] (int x, int row) { return frame.pixel (x, row); };
}

/** What is left of a pixel in the outermost columns of a moving band column: the
    list image's blue edge, drawn in black over it. */
float columnEdgeShade()
{
    return 1.0f - (float) Artwork::sentinel ("elements", "edge", 0, 2).b / 255.0f;
}

//==============================================================================
TEST_F (EditorFrames, SpectrumFillsTheBarUpToItsLevels)
{
    struct LevelCase
    {
        const char* name;
        float level;
        int row;
        Rgb expected;
    };

    // The bar spans rows 23-74; level 0 is its lower edge, 1 its upper one. The fill
    // takes the band's deeper colour, the rest of the bar keeps the plain one.
    for (const auto& c : { LevelCase { "half way, in the fill",     0.5f,  65, bandColour (1, 1) },
                           LevelCase { "half way, above the fill",  0.5f,  30, bandColour (1, 0) },
                           LevelCase { "full, in the top row",      1.0f,  23, bandColour (1, 1) },
                           LevelCase { "hidden",                   -0.2f,  73, bandColour (1, 0) } })
    {
        SCOPED_TRACE (c.name);
        auto& fill = harness->access().meterFillVertices();
        auto& line = harness->access().meterVertices();

        for (int i = 0; i < orvane::SpectrumAnalyser::numLevels; ++i)
            fill[2 * i][1] = line[i][1] = c.level;

        harness->freezeAnimations();
        const auto frame = harness->renderFrame();

        EXPECT_TRUE (near (frame.pixel (200, c.row), c.expected, 2)) << "at (200, " << c.row << ")";

        // Nothing of the spectrum shows outside the bar, also not the smoothed line's
        // half pixel above a full level. And the ticker draws from the unit quad that
        // the spectrum puts back into the buffer; from the spectrum's points it would
        // land somewhere else.
        EXPECT_TRUE (showsBannerAboveTheBar (frame));
        EXPECT_TRUE (showsBannerUnderTheSwitches (frame));
        EXPECT_TRUE (showsTickerAtRest (frame));
    }
}

/** Column of the bar whose spectrum fill reaches highest, compared with a frame
    without spectrum. */
int highestFillColumn (const EditorFrame& withSpectrum, const EditorFrame& without)
{
    int bestColumn = -1, bestHeight = -1;

    for (int x = 74; x <= 403; ++x)
    {
        int height = 0;

        for (int row = 23; row <= 74; ++row)
        {
            const auto a = withSpectrum.pixel (x, row), b = without.pixel (x, row);

            if (std::abs (a.r - b.r) + std::abs (a.g - b.g) + std::abs (a.b - b.b) > 30)
                ++height;
        }

        if (height > bestHeight)
        {
            bestHeight = height;
            bestColumn = x;
        }
    }

    return bestColumn;
}

TEST (EditorFrameSpectrum, SineThroughTheProcessorPeaksAtItsFrequency)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    for (double hz : { 1000.0, 5000.0 })
    {
        SCOPED_TRACE (testing::Message() << hz << " Hz");
        EditorFrameHarness harness;
        harness.freezeAnimations();
        const auto silent = harness.renderFrame();

        // Blocks of a sine, a tick after every 1536 samples: the analyser hands one
        // 1024-sample block to each tick.
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;
        const auto step = juce::MathConstants<double>::twoPi * hz / 48000.0;

        for (int round = 0; round < 24; ++round)
        {
            for (int block = 0; block < 3; ++block)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i, phase += step)
                    for (int ch = 0; ch < 2; ++ch)
                        buffer.setSample (ch, i, 0.5f * (float) std::sin (phase));

                harness.processor.processBlock (buffer, midi);
            }

            harness.tick();
        }

        harness.freezeAnimations();
        const auto frame = harness.renderFrame();

        // The bar's x axis runs logarithmically from 20 Hz at x 74 to 20 kHz at x 404.
        const auto expectedX = 74.0 + 330.0 * std::log10 (hz / 20.0) / 3.0;
        EXPECT_NEAR (highestFillColumn (frame, silent), expectedX, 6.0);

        EXPECT_TRUE (showsBannerUnderTheSwitches (frame));
        EXPECT_TRUE (showsTickerAtRest (frame));

        const auto errors = harness.shaderErrors();
        EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString (", ");
    }
}

//==============================================================================
TEST_F (EditorFrames, ClickedSlotOpensItsChooserWithTheHoveredRowHighlighted)
{
    harness->freezeAnimations();
    const auto closed = harness->renderFrame();

    harness->click (150, 130);   // the empty top slot of band 1
    ASSERT_TRUE (harness->access().chooserOpen()[1]);
    harness->tick (18);          // the slide takes 17 ticks

    harness->moveMouse (180, 212);
    ASSERT_EQ (harness->access().hoverChooser(), 1);
    ASSERT_EQ (harness->access().hoverCode(), 5);
    harness->freezeAnimations();
    const auto open = harness->renderFrame();

    // Column 1 (x 125-238, rows 86-474) shows nothing but the list, upright, over
    // black: entry backgrounds in the band's colour, the hovered row 5 in its deeper
    // colour, lettering and the blue edges dropped. No face or pupil shows through.
    const auto& list = Artwork::image ("elements");
    const auto rowsPerPixel = (double) OrvaneArtwork::listRows / list.getHeight();

    EXPECT_TRUE (frameMatches (open, { 125, 86, 238, 474 }, [&] (int x, int row)
    {
        const auto y = row - 86;
        const auto entry = (y + 0.5) * rowsPerPixel;
        const auto red = (float) list.getPixelAt (x - 125, y).getRed() / 255.0f;
        return scaled (bandColour (1, entry >= 5.0 && entry <= 6.0 ? 1 : 0), red);
    }, 2));

    const auto& hovered = Artwork::sentinel ("elements", "row", 5, 0);
    const auto& other = Artwork::sentinel ("elements", "row", 9, 0);
    EXPECT_TRUE (near (open.pixel (125 + hovered.x, 86 + hovered.y), bandColour (1, 1), 2)) << "hovered entry";
    EXPECT_TRUE (near (open.pixel (125 + other.x, 86 + other.y), bandColour (1, 0), 2)) << "another entry";

    // The other columns are untouched.
    EXPECT_TRUE (frameMatches (open, { 11, 86, 124, 474 }, sameAs (closed), 0)) << "Low column";
    EXPECT_TRUE (frameMatches (open, { 239, 86, 466, 474 }, sameAs (closed), 0)) << "High Mid and High columns";
}

TEST_F (EditorFrames, ChooserSlidesInFromTheRightOverItsColumn)
{
    harness->freezeAnimations();
    const auto closed = harness->renderFrame();

    harness->click (150, 130);
    harness->moveMouse (470, 10);
    harness->tick (5);

    // Pinned half way: the column's picture, faces and pupils have moved 57 px to the
    // left, and the list's left half fills the right half of the column.
    harness->access().chooserOpenness()[1] = 0.5f;
    harness->access().chooserOpennessEased()[1] = 0.5f;
    harness->freezeAnimations();
    const auto halfway = harness->renderFrame();

    const auto& list = Artwork::image ("elements");
    const auto edgeShade = columnEdgeShade();

    EXPECT_TRUE (frameMatches (halfway, { 125, 86, 238, 474 }, [&] (int x, int row)
    {
        const auto local = x - 125;
        const auto red = local < 57 ? 0.0f : (float) list.getPixelAt (local - 57, row - 86).getRed() / 255.0f;
        const auto shown = local < 57 ? closed.pixel (x + 57, row) : scaled (bandColour (1, 0), red);
        return local == 0 || local == 113 ? scaled (shown, edgeShade) : shown;
    }, 2));

    EXPECT_TRUE (frameMatches (halfway, { 11, 86, 124, 474 }, sameAs (closed), 0)) << "Low column";
    EXPECT_TRUE (frameMatches (halfway, { 239, 86, 466, 474 }, sameAs (closed), 0)) << "High Mid and High columns";
}

//==============================================================================
TEST_F (EditorFrames, PresetSwitchSlidesTheOldViewOutAndSettlesOnTheNewOne)
{
    // Preset B gets a Soft Clip at the top of the Low band, a Width in the second slot
    // of the High Mid band and wet 0; preset A stays empty with wet 1.
    harness->setParameter ("ab", 1.0f);
    harness->setParameter ("b0m0id", 1.0f);
    harness->setParameter ("b2m1id", 12.0f);
    harness->setParameter ("wet", 0.0f);
    harness->setParameter ("ab", 0.0f);
    harness->tick (20);
    harness->freezeAnimations();
    const auto presetA = harness->renderFrame();

    harness->click (256, 514);   // the A/B switch
    ASSERT_TRUE (harness->access().abSwitch());
    harness->moveMouse (470, 10);
    harness->tick (8);
    ASSERT_GT (harness->access().presetFade(), 0.0f) << "the cross-fade runs";

    // Pinned half way, the columns' pictures and contents have moved by exactly 57 px.
    harness->access().presetFade() = 0.5f;
    harness->access().presetFadeEased() = 0.5f;
    harness->freezeAnimations();
    const auto halfway = harness->renderFrame();

    harness->tick (17);
    ASSERT_EQ (harness->access().presetFade(), 0.0f) << "the cross-fade has ended";
    harness->freezeAnimations();
    const auto settled = harness->renderFrame();

    harness->closeEditor();
    harness->openEditor();
    harness->freezeAnimations();
    const auto presetB = harness->renderFrame();

    EXPECT_TRUE (frameMatches (settled, wholeFrame, sameAs (presetB), 1)) << "settled on preset B as an editor opened on it shows it";

    // The wet knob turns through the values between: upright half way from 1 to 0.
    EXPECT_TRUE (near (halfway.pixel (450, 500), { 0, 0, 0 }, 10)) << "wet pointer half way";
    EXPECT_TRUE (near (settled.pixel (442, 525), { 0, 0, 0 }, 10)) << "wet pointer at 0";

    // Half way, each column shows the right half of the old view, leaving to the
    // left, then the left half of the new one, coming in from the right; the column's
    // outermost pixels are shaded.
    const auto edgeShade = columnEdgeShade();

    for (int b = 0; b < numBands; ++b)
    {
        const auto left = 11 + 114 * b;
        SCOPED_TRACE (testing::Message() << "band " << b);

        EXPECT_TRUE (frameMatches (halfway, { left, 86, left + 113, 474 }, [&] (int x, int row)
        {
            const auto local = x - left;
            const auto shown = local < 57 ? presetA.pixel (x + 57, row) : presetB.pixel (x - 57, row);
            return local == 0 || local == 113 ? scaled (shown, edgeShade) : shown;
        }, 2));
    }
}

} // namespace
} // namespace orvane::test
