// Unit tests of the editor's layout: what lies under a point, the band buttons of
// the crossover strip, the crossover limits and the gaze of the eyes figure.

#include "editor/EditorLayout.h"
#include "processor/ModuleType.h"

#include <gtest/gtest.h>

namespace orvane
{
namespace
{
using namespace EditorLayout;

struct Layout
{
    float openness[numBands] {};
    float crossovers[numCrossovers] { 0.25f, 0.5f, 0.75f };   // handles at x 156.5, 239 and 321.5
    int32_t slotTypes[numBands * numSlots];

    Layout()
    {
        std::fill (std::begin (slotTypes), std::end (slotTypes), (int32_t) ModuleType::softClip);
        slotTypes[4] = (int32_t) ModuleType::none;   // the top slot of band 1
    }

    HitInputs inputs() const   { return { openness, crossovers, slotTypes }; }
};

struct HitCase
{
    float x, y;
    int code;
    int chooser = -1;
    int button = -1;
    bool draggable = false;
};

void expectHits (const Layout& layout, std::initializer_list<HitCase> cases)
{
    for (const auto& c : cases)
    {
        const auto hit = hitTest (c.x, c.y, layout.inputs());
        SCOPED_TRACE (testing::Message() << "at (" << c.x << ", " << c.y << ")");
        EXPECT_EQ (hit.hoverCode, c.code);
        EXPECT_EQ (hit.hoverChooser, c.chooser);
        EXPECT_EQ (hit.hoverButton, c.button);
        EXPECT_EQ (hit.overDraggable, c.draggable);
    }
}

constexpr bool drag = true;

TEST (HitTestBandArea, SlotsAndKnobsWithTheirEdges)
{
    expectHits (Layout(), {
        // The band area is open on all four sides.
        { 11, 200, nothing }, { 467, 200, nothing }, { 50, 86, nothing }, { 50, 475, nothing },
        { 12, 200, 1, -1, -1, false }, { 466, 200, 13, -1, -1, drag },
        { 50, 106, nothing }, { 50, 107, 0, -1, -1, drag },
        { 124, 150, 0, -1, -1, drag }, { 126, 150, 4 },
        { 50, 183, 0, -1, -1, drag }, { 50, 185, 1, -1, -1, drag },
        { 50, 417, 3, -1, -1, drag }, { 466, 417, 15, -1, -1, drag },
        { 50, 418, nothing }, { 42, 454, nothing },   // the eyes figure is not a control

        // A set slot's value area starts at 34.2 px into the column; a None slot has none.
        { 45, 200, 1 }, { 46, 200, 1, -1, -1, drag },
        { 159, 150, 4 }, { 160, 150, 4 }, { 238, 150, 4 }, { 160, 200, 5, -1, -1, drag },

        // Knob discs include their rims.
        { 112, 454, gainKnob0, -1, -1, drag }, { 112, 455, nothing }, { 94, 436, gainKnob0, -1, -1, drag },
        { 94, 472, gainKnob0, -1, -1, drag }, { 94, 473, nothing }, { 94, 435, nothing },
        { 156, 454, crossoverKnob1, -1, -1, drag }, { 138, 454, crossoverKnob1, -1, -1, drag },
        { 208, 454, gainKnob1, -1, -1, drag }, { 270, 454, crossoverKnob2, -1, -1, drag },
        { 322, 454, gainKnob2, -1, -1, drag }, { 384, 454, crossoverKnob3, -1, -1, drag },
        { 436, 454, gainKnob3, -1, -1, drag }, { 455, 454, nothing }, { 180, 454, nothing }
    });
}

TEST (HitTestBandArea, AnOpenChooserAnswersWithItsRowsOverSlotsAndKnobs)
{
    Layout layout;
    layout.openness[1] = 0.5f;
    layout.openness[3] = 1.0f;

    expectHits (layout, {
        // Half open over band 1 (x 125..239): the right half from x 182, where the
        // fraction is exactly 0.5, is not yet covered.
        { 182, 150, 4 }, { 183, 150, 2, 1 }, { 238, 150, 2, 1 },
        { 200, 87, 0, 1 }, { 200, 100, 0, 1 }, { 200, 108, 0, 1 }, { 200, 109, 1, 1 }, { 200, 474, 16, 1 },
        { 208, 454, 16, 1 }, { 170, 454, crossoverKnob1, -1, -1, drag },

        // Fully open over band 3 (x 353..467): everything but the column's exact left edge.
        { 353, 150, 12 }, { 354, 150, 2, 3 }, { 466, 474, 16, 3 },
        { 384, 454, 16, 3 }, { 436, 454, 16, 3 },

        // Closed choosers leave their columns alone.
        { 100, 150, 0, -1, -1, drag }, { 300, 150, 8, -1, -1, drag }, { 94, 454, gainKnob0, -1, -1, drag }
    });
}

TEST (HitTestStrip, HandlesRegionsAndTheStripsEdges)
{
    expectHits (Layout(), {
        { 73, 50, nothing }, { 74, 50, bandRegion0 }, { 404, 50, bandRegion3 }, { 405, 50, nothing },
        { 100, 23, bandRegion0 }, { 100, 75, bandRegion0 }, { 100, 22, nothing }, { 100, 76, nothing },

        // Handle 1 lies at x 239 exactly: its window is 236..242 and wins over the regions around it.
        { 235, 50, bandRegion1 }, { 236, 50, crossoverHandle1, -1, -1, drag }, { 242, 50, crossoverHandle1, -1, -1, drag },
        { 243, 50, bandRegion2 }, { 239, 23, crossoverHandle1, -1, -1, drag }, { 239, 75, crossoverHandle1, -1, -1, drag },
        { 153, 50, bandRegion0 }, { 154, 50, crossoverHandle0, -1, -1, drag }, { 159, 50, crossoverHandle0, -1, -1, drag },
        { 160, 50, bandRegion1 }, { 321, 30, crossoverHandle2, -1, -1, drag }, { 325, 30, bandRegion3 },

        // Regions 82.5 px wide show a row of buttons on y 24..39 from e = roundf (w / 2 + left - 22.5).
        { 92, 24, bandRegion0 }, { 93, 24, bandRegion0, -1, 0 }, { 108, 39, bandRegion0, -1, 0 },
        { 109, 30, bandRegion0, -1, 1 }, { 123, 30, bandRegion0, -1, 1 }, { 124, 30, bandRegion0, -1, 2 },
        { 138, 39, bandRegion0, -1, 2 }, { 139, 30, bandRegion0 }, { 100, 40, bandRegion0 },
        { 175, 24, bandRegion1, -1, 0 }, { 174, 24, bandRegion1 }, { 220, 24, bandRegion1, -1, 2 },
        { 340, 24, bandRegion3, -1, 0 }, { 385, 24, bandRegion3, -1, 2 }, { 386, 24, bandRegion3 }
    });
}

TEST (HitTestStrip, NarrowRegionsStackTheirButtonsOrHaveNone)
{
    Layout layout;
    layout.crossovers[0] = 0.2578125f;   // handle at 159.078125
    layout.crossovers[1] = 0.375f;       // 197.75: band 1 is 38.67 px wide
    layout.crossovers[2] = 0.42578125f;  // 214.5078125: band 2 is 16.76 px wide

    expectHits (layout, {
        // The column runs from roundf (left + 2.5) = 162 (under the handle) to roundf (left + 17.5) = 177;
        // its 16-px boxes overlap by one row, where the upper button wins.
        { 162, 30, crossoverHandle0, -1, -1, drag }, { 163, 24, bandRegion1, -1, 0 }, { 177, 24, bandRegion1, -1, 0 },
        { 178, 24, bandRegion1 }, { 170, 23, bandRegion1 },
        { 170, 39, bandRegion1, -1, 0 }, { 170, 40, bandRegion1, -1, 1 }, { 170, 54, bandRegion1, -1, 1 },
        { 170, 55, bandRegion1, -1, 2 }, { 170, 69, bandRegion1, -1, 2 }, { 170, 70, bandRegion1 },

        // Too narrow for buttons, but still a region.
        { 206, 24, bandRegion2 }, { 206, 30, bandRegion2 }
    });
}

TEST (HitTestBottom, WetKnobAndTheButtonsBelowTheBands)
{
    expectHits (Layout(), {
        { 450, 514, wetKnob, -1, -1, drag }, { 472, 514, wetKnob, -1, -1, drag }, { 473, 514, nothing },
        { 450, 536, wetKnob, -1, -1, drag }, { 450, 537, nothing }, { 428, 514, wetKnob, -1, -1, drag },
        { 450, 492, wetKnob, -1, -1, drag }, { 466, 530, nothing }
    });

    struct Box
    {
        int left, top, right, bottom;
        HoverCode code;
    };

    const Box boxes[] {
        { 351, 525, 380, 536, oversamplingSwitch },
        { 251, 509, 262, 520, abSwitch },
        { 207, 509, 236, 520, copyButton },
        { 3, 514, 149, 558, logo }
    };

    for (const auto& b : boxes)
    {
        SCOPED_TRACE (testing::Message() << "box " << (int) b.code);
        const auto l = (float) b.left, t = (float) b.top, r = (float) b.right, bt = (float) b.bottom;

        expectHits (Layout(), {
            { l, t, b.code }, { r, t, b.code }, { l, bt, b.code }, { r, bt, b.code },
            { l - 1, t, nothing }, { r + 1, t, nothing }, { l, t - 1, nothing }, { r, bt + 1, nothing },
            { l - 1, bt, nothing }, { r + 1, bt, nothing }, { r, t - 1, nothing }, { l, bt + 1, nothing }
        });
    }
}

//==============================================================================
TEST (BandButtonLayout, ArrangementFollowsTheRegionWidth)
{
    using Arrangement = ButtonLayout::Arrangement;

    struct LayoutCase
    {
        float left, right;
        Arrangement arrangement;
        int x0;
    };

    const LayoutCase cases[] {
        { 100.0f, 116.99f, Arrangement::none,   0 },
        { 100.0f, 117.0f,  Arrangement::column, 103 },   // roundf (102.5) rounds away from zero
        { 100.0f, 147.0f,  Arrangement::column, 103 },
        { 100.0f, 147.01f, Arrangement::row,    101 },
        { 100.0f, 148.0f,  Arrangement::row,    102 },   // roundf (101.5)
        { 74.0f,  156.5f,  Arrangement::row,    93 },    // roundf (92.75)
        { 100.4f, 130.0f,  Arrangement::column, 103 },   // roundf (102.9)
        { 321.5f, 404.0f,  Arrangement::row,    340 }
    };

    for (const auto& c : cases)
    {
        const auto layout = bandButtonLayout (c.left, c.right);
        EXPECT_EQ (layout.arrangement, c.arrangement) << c.left << ".." << c.right;

        if (c.arrangement != Arrangement::none)
        {
            EXPECT_EQ (layout.x0, c.x0) << c.left << ".." << c.right;
        }
    }
}

TEST (BandButtonLayout, RegionsRunBetweenTheHandles)
{
    const float crossovers[] { 0.25f, 0.5f, 0.75f };
    const float expected[][2] { { 74.0f, 156.5f }, { 156.5f, 239.0f }, { 239.0f, 321.5f }, { 321.5f, 404.0f } };

    for (int band = 0; band < numBands; ++band)
    {
        float left = -1.0f, right = -1.0f;
        bandRegionBounds (band, crossovers, left, right);
        EXPECT_EQ (left, expected[band][0]) << "band " << band;
        EXPECT_EQ (right, expected[band][1]) << "band " << band;
    }
}

//==============================================================================
TEST (CrossoverLimits, KeepsClearOfNeighboursAndEnds)
{
    struct LimitCase
    {
        int k;
        float value;
        float crossovers[3];
        float expected;
    };

    // The crossover's own current position never matters, so it is set far off.
    const LimitCase cases[] {
        { 1, 0.5f,   { 0.6f, 0.99f, 0.7f },  0.62f },   // the reset of crossover 2 between 0.6 and 0.7
        { 1, 0.69f,  { 0.6f, 0.01f, 0.7f },  0.68f },
        { 1, 0.65f,  { 0.6f, 0.99f, 0.7f },  0.65f },
        { 1, 0.5f,   { 0.4f, 0.99f, 0.43f }, 0.41f },   // neighbours 0.03 apart: the upper limit wins
        { 1, 0.3f,   { 0.4f, 0.99f, 0.43f }, 0.41f },
        { 0, -0.1f,  { 0.99f, 0.5f, 0.75f }, 0.02f },
        { 0, 0.0f,   { 0.99f, 0.5f, 0.75f }, 0.02f },
        { 0, 0.9f,   { 0.01f, 0.5f, 0.75f }, 0.48f },
        { 2, 1.1f,   { 0.25f, 0.5f, 0.01f }, 0.98f },
        { 2, 1.0f,   { 0.25f, 0.5f, 0.01f }, 0.98f },
        { 2, 0.1f,   { 0.25f, 0.5f, 0.99f }, 0.52f },
        { 0, 0.01f,  { 0.99f, 0.015f, 0.75f }, -0.005f }  // squeezed against the lower end: the neighbour still wins
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (limitCrossover (c.k, c.value, c.crossovers), c.expected)
            << "k " << c.k << " value " << c.value;
}

//==============================================================================
TEST (Gaze, PupilsLeanTowardsThePointerUpToEightPixels)
{
    struct GazeCase
    {
        float x, y, centreX;
        float targetX, targetY;
        bool overEyes;
    };

    const GazeCase cases[] {
        { 42, 454, 42,      -6, 59, true },    // on the centre the angle is atan2f (0, 0) = 0
        { 42, -1000, 42,    -6, 67, false },   // far above
        { 1000, 454, 42,     2, 59, false },   // far right
        { -500, 454, 42,   -14, 59, false },
        { 42, 582, 42,      -6, 51, false },   // far below
        { 42, 444, 42,      -6, 63, true },    // 10 px above: c = 4 moves the pupils 4 px
        { 37, 454, 42,      -7, 59, true },    // 5 px left: c = 1
        { 60, 454, 42,       2, 59, true },    // 18 px right: c = 12.96
        { 61, 454, 42,       2, 59, false },   // 19 px: c = 14.44
        { 42, 436, 42,      -6, 67, true },
        { 42, 435, 42,      -6, 67, false },
        { 54, 466, 42,  -6 + 8 * 0.70710678f, 59 - 8 * 0.70710678f, true },    // c = 11.52
        { 55, 467, 42,  -6 + 8 * 0.70710678f, 59 - 8 * 0.70710678f, false },   // c = 13.52
        { -15, 454, -15,    -6, 59, true },    // the figure slid left with an open Low chooser
        { 42, 454, -15,      2, 59, false }
    };

    for (const auto& c : cases)
    {
        const auto gaze = gazeAt (c.x, c.y, c.centreX);
        SCOPED_TRACE (testing::Message() << "at (" << c.x << ", " << c.y << ") around " << c.centreX);
        EXPECT_NEAR (gaze.targetX, c.targetX, 1.0e-5f);
        EXPECT_NEAR (gaze.targetY, c.targetY, 1.0e-5f);
        EXPECT_EQ (gaze.overEyes, c.overEyes);
    }
}

} // namespace
} // namespace orvane
