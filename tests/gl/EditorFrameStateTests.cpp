// Whole frames of the editor after a parameter or the pointer changed what it shows:
// silenced and bypassed bands, module types in a slot, the wet knob, the switches and
// the band buttons of the crossover strip.

#include "EditorFrameHarness.h"

#include <algorithm>
#include <tuple>

namespace orvane::test
{
namespace
{

const Rgb black { 0, 0, 0 };

Rgb banner (int x, int row)   { return Artwork::pixel ("banner", x, row); }

/** Editor pixel of a sentinel of face `type` drawn in slot (band, slot). */
juce::Point<int> onFace (int type, int channel, int band, int slot)
{
    const auto& s = Artwork::sentinel ("dbg_txt", "face", type, channel);
    return { 11 + 114 * band + s.x - OrvaneArtwork::faceWidth * type, 106 + 78 * slot + s.y };
}

/** Editor pixel of a sentinel of module element sprite `id` drawn upright, at rest, on
    slot (band, slot): the 192-px cell at half size with its top-left corner at
    (34 + 114 band, 100 + 78 slot). */
juce::Point<int> onSprite (int id, int channel, int band, int slot)
{
    const auto& s = Artwork::sentinel ("base", "sprite", id, channel);
    constexpr auto cell = OrvaneArtwork::spriteCell;
    return { 34 + 114 * band + (s.x - cell * (id / 6)) / 2, 100 + 78 * slot + (s.y - cell * (id % 6)) / 2 };
}

/** Editor pixel of a sentinel of a 48-px cell of base.png drawn with its top-left
    corner at (left, top). */
juce::Point<int> inSmallCell (const char* cell, int channel, int left, int top)
{
    const auto& s = Artwork::sentinel ("base", cell, 0, channel);
    return { left + s.x % OrvaneArtwork::smallCell, top + s.y % OrvaneArtwork::smallCell };
}

::testing::AssertionResult showsAt (const EditorFrame& frame, juce::Point<int> p, Rgb expected, int tolerance = 2)
{
    return near (frame.pixel (p.x, p.y), expected, tolerance) << " at (" << p.x << ", " << p.y << ")";
}

//==============================================================================
struct SilencingCase
{
    const char* parameter;
    float value;
    std::vector<int> silenced;   // not heard: grey in the bar, the background and the slots
    std::vector<int> bypassed;   // heard but not processed: grey slots only
};

bool contains (const std::vector<int>& bands, int b)   { return std::find (bands.begin(), bands.end(), b) != bands.end(); }

/** The background picture's grey for a fully silenced band: the channel sum times
    that band's weights. */
Rgb greyedTab (int band)
{
    static constexpr float weights[numBands][3] {
        { 0.4846328383f, 0.4846328383f, 0.463644802f },
        { 0.4532214506f, 0.4532214506f, 0.43359375f },
        { 0.2523088488f, 0.2523088488f, 0.2413820876f },
        { 0.3307291667f, 0.3307291667f, 0.31640625f }
    };

    const auto& tab = Artwork::sentinel ("banner", "tabColour", band, -1);
    const auto sum = (float) (tab.r + tab.g + tab.b) / 255.0f;
    const float grey[3] { sum * weights[band][0], sum * weights[band][1], sum * weights[band][2] };
    return fromUnit (grey);
}

TEST (EditorFrameStates, SilencedAndBypassedBandsTurnGrey)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    const SilencingCase cases[] {
        { "b2mute",   1.0f, { 2 },       {} },
        { "b1solo",   1.0f, { 0, 2, 3 }, {} },
        { "b3gain",   0.0f, { 3 },       {} },
        { "b0bypass", 1.0f, {},          { 0 } },
    };

    const int barX[numBands] { 100, 200, 280, 380 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.parameter << " = " << c.value);
        EditorFrameHarness harness;
        harness.setParameter (c.parameter, c.value);
        harness.tick (8);   // the looks ease over seven ticks
        const auto frame = harness.renderFrame();

        for (int b = 0; b < numBands; ++b)
        {
            SCOPED_TRACE (testing::Message() << "band " << b);
            const auto silenced = contains (c.silenced, b);
            const auto greySlots = silenced || contains (c.bypassed, b);
            const auto& tab = Artwork::sentinel ("banner", "tabColour", b, -1);

            EXPECT_TRUE (showsAt (frame, { barX[b], 40 }, silenced ? inactiveColour (0) : bandColour (b, 0))) << "bar";
            EXPECT_TRUE (showsAt (frame, { tab.x, tab.y }, silenced ? greyedTab (b) : Rgb { tab.r, tab.g, tab.b })) << "header tab";
            EXPECT_TRUE (showsAt (frame, onFace (0, 0, b, 2), greySlots ? inactiveColour (0) : bandColour (b, 0))) << "empty slot";
            EXPECT_TRUE (showsAt (frame, onFace (0, 1, b, 2), greySlots ? inactiveColour (1) : bandColour (b, 1))) << "plus sign";
        }

        const auto errors = harness.shaderErrors();
        EXPECT_TRUE (errors.isEmpty()) << errors.joinIntoString (", ");
    }
}

//==============================================================================
TEST_F (EditorFrames, SlotShowsTheFaceElementsAndColoursOfItsType)
{
    const auto& infos = harness->access().moduleTypeInfos();
    constexpr int band = 2, slot = 1, slotIndex = band * numSlots + slot;
    const auto faceLeft = 11 + 114 * band, faceTop = 106 + 78 * slot;

    // The face probes stay left of x 22 on the face, where no module element ever
    // reaches. Each type's first element turns and orbits by its two values; at 0.5
    // both leave it upright in its resting place.
    for (int type : { 1, 8, 10, 16 })
    {
        const auto& info = infos[type];
        SCOPED_TRACE (testing::Message() << "type " << type << " (" << info.name << ")");
        harness->setParameter ("b2m1id", (float) type);

        auto& values = harness->access().currentView().modules[slotIndex].elementValues;
        std::fill (values.begin(), values.end(), 0.5f);

        harness->moveMouse (faceLeft + 5, faceTop + 60);   // the name part: highlighted
        ASSERT_EQ (harness->access().hoverCode(), slotIndex);
        ASSERT_FALSE (harness->access().overDraggable());
        const auto hovered = harness->renderFrame();

        harness->moveMouse (faceLeft + 80, faceTop + 60);  // the value part: not highlighted
        ASSERT_TRUE (harness->access().overDraggable());
        const auto frame = harness->renderFrame();

        EXPECT_TRUE (showsAt (frame, onFace (type, 0, band, slot), fromUnit (info.bgColour))) << "background";
        EXPECT_TRUE (showsAt (frame, onFace (type, 1, band, slot), fromUnit (info.textColour))) << "name";
        EXPECT_TRUE (showsAt (frame, onFace (0, 0, band, 0), bandColour (band, 0))) << "the empty slot above";
        EXPECT_TRUE (showsAt (frame, onFace (0, 0, band, 2), bandColour (band, 0))) << "the empty slot below";

        const auto sprite = info.elements.front().spriteIndex;
        EXPECT_TRUE (showsAt (frame, onSprite (sprite, 0, band, slot), fromUnit (info.bgColour))) << "element " << sprite;

        EXPECT_TRUE (showsAt (hovered, onFace (type, 1, band, slot), fromUnit (info.effectiveHighlight()))) << "highlighted name";
        EXPECT_TRUE (showsAt (hovered, onFace (type, 0, band, slot), fromUnit (info.bgColour))) << "background under the pointer";
    }
}

/** Compares every frame pixel outside the inclusive rectangle with the other frame. */
::testing::AssertionResult sameOutside (const EditorFrame& frame, const EditorFrame& reference, Area inside)
{
    const auto fromReference = [&] (int x, int row) { return reference.pixel (x, row); };
    const auto lastX = EditorFrame::width - 1, lastRow = EditorFrame::height - 1;

    for (const auto area : { Area { 0, 0, lastX, inside.top - 1 },
                             Area { 0, inside.bottom + 1, lastX, lastRow },
                             Area { 0, inside.top, inside.left - 1, inside.bottom },
                             Area { inside.right + 1, inside.top, lastX, inside.bottom } })
    {
        if (auto result = frameMatches (frame, area, fromReference, 0); ! result)
            return result;
    }

    return ::testing::AssertionSuccess();
}

TEST_F (EditorFrames, TurnedElementLeavesNothingOutsideItsSlot)
{
    // Gain's element turns by up to 144 degrees either way; the module program cuts
    // it at the slot's sides only, so whatever the filtering picks up along the edges
    // of its turned picture shows above and below the slot.
    constexpr int band = 1, slot = 1, slotIndex = band * numSlots + slot, gain = 13;
    const auto faceLeft = 11 + 114 * band, faceTop = 106 + 78 * slot;
    harness->freezeAnimations();

    const auto withoutIt = harness->renderFrame();
    harness->setParameter ("b1m1id", (float) gain);

    for (float amount : { 0.0f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 1.0f })
    {
        SCOPED_TRACE (testing::Message() << "amount " << amount);
        auto& values = harness->access().currentView().modules[slotIndex].elementValues;
        std::fill (values.begin(), values.end(), amount);
        const auto frame = harness->renderFrame();

        EXPECT_TRUE (sameOutside (frame, withoutIt, { faceLeft, faceTop, faceLeft + 113, faceTop + 86 }));
    }
}

TEST_F (EditorFrames, WetKnobPointerFollowsTheWetAmount)
{
    // The pointer stands 14 px from the knob's centre (450, 514): up at 0.5, turned
    // 144 degrees to the left at 0 and to the right at 1.
    struct WetCase
    {
        float wet;
        juce::Point<int> onPointer, offPointer;
    };

    for (const auto& c : { WetCase { 1.0f, { 458, 525 }, { 442, 525 } },
                           WetCase { 0.5f, { 450, 500 }, { 458, 525 } },
                           WetCase { 0.0f, { 442, 525 }, { 458, 525 } } })
    {
        SCOPED_TRACE (testing::Message() << "wet " << c.wet);
        harness->setParameter ("wet", c.wet);
        const auto frame = harness->renderFrame();

        EXPECT_TRUE (showsAt (frame, c.onPointer, black, 10)) << "pointer";
        EXPECT_TRUE (showsAt (frame, c.offPointer, banner (c.offPointer.x, c.offPointer.y))) << "knob face";
    }
}

TEST_F (EditorFrames, SwitchesShowTheirStateAndHoverColour)
{
    // Drawn picture by picture from the 48-px cells: the oversampling switch at
    // (351, 489), the A/B letter at (251, 473), and the copy button's active letter,
    // other letter and arrow at x 207, 225 and 216 on row 473.
    const auto on = [] (const char* cell, int channel, int left, int top) { return inSmallCell (cell, channel, left, top); };
    const auto oversamplingOn = on ("oversamplingSwitch", 0, 351, 489), oversamplingOff = on ("oversamplingSwitch", 1, 351, 489);
    const auto switchA = on ("letters", 0, 251, 473), switchB = on ("letters", 1, 251, 473);
    const auto activeA = on ("letters", 0, 207, 473), activeB = on ("letters", 1, 207, 473);
    const auto otherA = on ("letters", 0, 225, 473), otherB = on ("letters", 1, 225, 473);
    const auto arrow = on ("letters", 2, 216, 473);

    const auto drawn = [] (juce::Point<int> p, bool shown, Rgb colour = black)
    {
        return std::make_tuple (p, shown ? colour : banner (p.x, p.y));
    };

    struct SwitchCase
    {
        const char* name;
        bool oversampling, presetB;
        juce::Point<int> pointer;
    };

    const auto outside = juce::Point<int> (470, 10);
    const auto highMidHover = scaled (bandColour (2, 1), 0.6f), lowMidHover = scaled (bandColour (1, 1), 0.6f);

    for (const auto& c : { SwitchCase { "oversampling on, preset A",  true,  false, outside },
                           SwitchCase { "oversampling off, preset B", false, true,  outside },
                           SwitchCase { "pointer on the oversampling switch", true, false, { 365, 530 } },
                           SwitchCase { "pointer on the A/B switch", true, false, { 256, 514 } },
                           SwitchCase { "pointer on the copy button", false, true, { 220, 514 } } })
    {
        SCOPED_TRACE (c.name);
        harness->setParameter ("oversampling", c.oversampling ? 1.0f : 0.0f);
        harness->setParameter ("ab", c.presetB ? 1.0f : 0.0f);
        harness->moveMouse (c.pointer.x, c.pointer.y);
        const auto frame = harness->renderFrame();

        const auto code = harness->access().hoverCode();
        const auto oversamplingColour = code == EditorLayout::oversamplingSwitch ? highMidHover : black;
        const auto abColour = code == EditorLayout::abSwitch ? lowMidHover : black;
        const auto copyColour = code == EditorLayout::copyButton ? lowMidHover : black;
        const auto a = ! c.presetB;

        for (const auto& [point, expected] : { drawn (oversamplingOn, c.oversampling, oversamplingColour),
                                               drawn (oversamplingOff, ! c.oversampling, oversamplingColour),
                                               drawn (switchA, a, abColour),
                                               drawn (switchB, ! a, abColour),
                                               drawn (activeA, a, copyColour),
                                               drawn (activeB, ! a, copyColour),
                                               drawn (otherA, ! a, copyColour),
                                               drawn (otherB, a, copyColour),
                                               drawn (arrow, true, copyColour) })
            EXPECT_TRUE (showsAt (frame, point, expected));
    }
}

//==============================================================================
/** The band buttons' cell: its lower-left corner falls on the button's 15-px box
    whose top-left is (left, top); the alpha channel is the shape, red, green and
    blue mark mute, solo and bypass. */
juce::Point<int> onButton (int channel, int left, int top)
{
    const auto& s = Artwork::sentinel ("base", "buttons", 0, channel);
    return { left + s.x % OrvaneArtwork::smallCell, top - 33 + s.y % OrvaneArtwork::smallCell };
}

TEST_F (EditorFrames, BandButtonsShowTheirStatesUnderThePointer)
{
    // The Low region, x 74-156.5, is wide enough for a row centred on it from x 93.
    constexpr int x0 = 93, top = 24;
    const auto colour = bandColour (0, 1), light = from256ths (254, 254, 243);

    struct ButtonCase
    {
        const char* name;
        bool muted, soloed, bypassed;
        bool mouseDownOnMute;
    };

    for (const auto& c : { ButtonCase { "all off",                  false, false, false, false },
                           ButtonCase { "muted",                    true,  false, false, false },
                           ButtonCase { "soloed and bypassed",      false, true,  true,  false },
                           ButtonCase { "pressing mute, not muted", false, false, false, true },
                           ButtonCase { "pressing mute, muted",     true,  false, false, true } })
    {
        SCOPED_TRACE (c.name);
        harness->setParameter ("b0mute", c.muted ? 1.0f : 0.0f);
        harness->setParameter ("b0solo", c.soloed ? 1.0f : 0.0f);
        harness->setParameter ("b0bypass", c.bypassed ? 1.0f : 0.0f);
        harness->moveMouse (x0 + 6, 30);   // over the mute button
        ASSERT_EQ (harness->access().hoverButton(), 0);
        harness->access().mouseIsDown() = c.mouseDownOnMute;
        const auto frame = harness->renderFrame();

        // A held button shows the state it switches to; a button that is on shows its
        // face light with the mark in the band's colour.
        const bool on[3] { c.muted != c.mouseDownOnMute, c.soloed, c.bypassed };

        for (int k = 0; k < 3; ++k)
        {
            SCOPED_TRACE (testing::Message() << "button " << k);
            const auto left = x0 + 15 * k;
            const auto face = on[k] ? light : colour, mark = on[k] ? colour : light;

            EXPECT_TRUE (showsAt (frame, onButton (3, left, top), face)) << "shape";

            for (int channel = 0; channel < 3; ++channel)
                EXPECT_TRUE (showsAt (frame, onButton (channel, left, top), channel == k ? mark : face)) << "mark " << channel;
        }
    }
}

TEST_F (EditorFrames, BandButtonsStackInNarrowRegionsAndVanishInTheNarrowest)
{
    // Region 1 runs from the first crossover, x 156.5, to the second.
    constexpr float left = 156.5f;
    harness->freezeAnimations();

    struct WidthCase
    {
        float width;
        bool drawn, stacked;
    };

    for (const auto& c : { WidthCase { 16.5f, false, false },
                           WidthCase { 17.5f, true,  true },
                           WidthCase { 46.5f, true,  true },
                           WidthCase { 48.0f, true,  false } })
    {
        SCOPED_TRACE (testing::Message() << "region " << c.width << " px wide");
        harness->setParameter ("b2cross", 0.25f + c.width / 330.0f);
        harness->access().hoverCode() = EditorLayout::nothing;
        const auto without = harness->renderFrame();

        harness->moveMouse (juce::roundToInt (left + 5.0f), 72);
        ASSERT_EQ (harness->access().hoverCode(), EditorLayout::bandRegion1);
        const auto with = harness->renderFrame();

        if (! c.drawn)
        {
            EXPECT_TRUE (frameMatches (with, { 74, 23, 403, 74 }, [&] (int x, int row) { return without.pixel (x, row); }, 0))
                << "no buttons";
            continue;
        }

        const auto x0 = c.stacked ? juce::roundToInt (left + 2.5f) : juce::roundToInt (left + c.width * 0.5f - 22.5f);

        for (int k = 0; k < 3; ++k)
        {
            const auto p = c.stacked ? onButton (3, x0, 24 + 15 * k) : onButton (3, x0 + 15 * k, 24);
            EXPECT_TRUE (showsAt (with, p, bandColour (1, 1))) << "shape of button " << k;
        }
    }
}

} // namespace
} // namespace orvane::test
