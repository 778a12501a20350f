// Unit tests of editing with the mouse: drag amounts and limits, clicks, double-clicks
// and the wheel, what the host is told, the names of the undo transactions, and the
// press that a gesture belongs to while a chooser slides under the pointer.

#include "EditorFixture.h"

#include <functional>
#include <limits>
#include <thread>

namespace orvane::test
{
namespace
{

using Kind = HostRecorder::Kind;

/** Presses at a point, drags by (dx, dy) one pixel at a time and releases. */
void drag (EditorFixture& f, juce::Point<float> at, float dx, float dy, juce::ModifierKeys mods = {})
{
    // The same modifiers go to the press, every drag pixel and the release, so a fine drag stays
    // fine to its end.
    f.pressAt (at, mods);
    f.dragBy (dx, dy, mods);
    f.release (mods);
}

class MouseEditing : public EditorFixture
{
protected:
    // Opens the editor before clearing the record, so host calls and undo steps made while opening
    // count against no test.
    void SetUp() override
    {
        openEditor();
        forgetHistory();
    }

    /** Starts the record of host calls and undo transactions afresh. */
    void forgetHistory()
    {
        clearUndo();
        host.calls.clear();
    }

    void expectGesturesBalanced()
    {
        // The recorder returns an empty text when every begin has its matching end. Otherwise the
        // text describes the fault and is printed with the failure.
        const auto fault = host.gestureFault();
        EXPECT_TRUE (fault.isEmpty()) << fault;
    }

    void expectHostSawOnlyValuesInRange()
    {
        // Only value calls are checked, since begins and ends carry no value. A NaN also fails,
        // because every comparison with NaN is false.
        for (const auto& c : host.calls)
        {
            if (c.kind == Kind::value)
            {
                EXPECT_TRUE (c.value >= 0.0f && c.value <= 1.0f) << "the host was sent " << c.value << " for parameter " << c.index;
            }
        }
    }

    /** The 54 normalised values, in layout order. */
    std::vector<float> allValues()
    {
        // Reads every parameter's normalised value, so comparing two snapshots shows whether any
        // parameter moved at all.
        std::vector<float> values;

        for (auto* p : processor.getParameters())
            values.push_back (p->getValue());

        return values;
    }
};

//==============================================================================
enum class Control { gain2, wet, slot5, crossoverKnob1, handle0 };

// startFine is written into the editor's fine-drag flag before the press. change is the expected
// difference in normalised value after the release.
struct DragCase
{
    const char* what;
    Control control;
    bool startFine;   // the mode in which the previous drag ended
    float dx, dy;
    juce::ModifierKeys mods;
    float change;
};

TEST_F (MouseEditing, DragAmountsPerPixelAndDirection)
{
    const auto shift = EditorFixture::shift(), alt = EditorFixture::alt();

    // The amounts imply 0.005 per pixel, or 0.0005 with Shift or Alt. A knob adds horizontal and
    // vertical pixels, with right and up both raising it, so 20 right plus 20 up gives 0.2. A
    // handle counts only horizontal movement.
    const DragCase cases[] {
        { "gain, 20 px up",                         Control::gain2,          false,   0, -20, {},    0.1f },
        { "gain, 20 px right",                      Control::gain2,          false,  20,   0, {},    0.1f },
        { "gain, 20 px up and right",               Control::gain2,          false,  20, -20, {},    0.2f },
        { "gain, 20 px down",                       Control::gain2,          false,   0,  20, {},   -0.1f },
        { "gain, 20 px left",                       Control::gain2,          false, -20,   0, {},   -0.1f },
        { "wet, 20 px up with Shift",               Control::wet,            true,    0, -20, shift, 0.01f },
        { "wet, 20 px up with Alt",                 Control::wet,            true,    0, -20, alt,   0.01f },
        { "slot, 20 px left",                       Control::slot5,          false, -20,   0, {},   -0.1f },
        { "crossover knob, 20 px up",               Control::crossoverKnob1, false,   0, -20, {},    0.1f },
        { "handle, 20 px right",                    Control::handle0,        false,  20,   0, {},    0.1f },
        { "handle, 20 px up",                       Control::handle0,        false,   0, -20, {},    0.0f },
        { "handle, 20 px up and right",             Control::handle0,        false,  20, -20, {},    0.1f },
        { "handle, 20 px right with Shift",         Control::handle0,        true,   20,   0, shift, 0.01f },

        // The previous drag ended fine: its first pixel still counts at the fine rate.
        { "gain, 20 px up after a fine drag",       Control::gain2,          true,    0, -20, {},    0.0955f }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Every case starts from the same values. Slot (1,1) becomes Soft Clip so it has an amount
        // to drag.
        set (ParameterIds::moduleType (1, 1), (float) ModuleType::softClip);
        set (ParameterIds::moduleValue (1, 1), 0.5f);
        set (ParameterIds::gain (2), 0.5f);
        set (ParameterIds::wetId, 0.5f);
        set (ParameterIds::crossover (1), 0.25f);
        forgetHistory();
        // The platform record is cleared along with the host record, so the checks see only this
        // drag's cursor moves and switches of unbounded movement.
        platform->mousePositions.clear();
        platform->unbounded.clear();
        // Simulates how the previous drag ended. In the last case the first pixel counts at 0.0005
        // and the other 19 at 0.005, giving 0.0955.
        access->fineDrag() = c.startFine;

        juce::String id;
        juce::Point<float> at;

        // slot5 is slot (1,1), flat index 1 × 4 + 1 = 5. handle 0 drives the same crossover as
        // crossover knob 1.
        switch (c.control)
        {
            case Control::gain2:          id = ParameterIds::gain (2);          at = gainKnob (2); break;
            case Control::wet:            id = ParameterIds::wetId;             at = wetKnob(); break;
            case Control::slot5:          id = ParameterIds::moduleValue (1, 1); at = slot (1, 1); break;
            case Control::crossoverKnob1: id = ParameterIds::crossover (1);     at = crossoverKnob (1); break;
            case Control::handle0:        id = ParameterIds::crossover (1);     at = handle (0); break;
        }

        const auto start = normalised (id);
        const auto index = ParameterIds::layoutIndex (id);
        drag (*this, at, c.dx, c.dy, c.mods);

        EXPECT_NEAR (normalised (id), start + c.change, 2.0e-6f);
        EXPECT_EQ (host.count (Kind::begin, index), 1);
        EXPECT_EQ (host.count (Kind::end, index), 1);
        expectGesturesBalanced();
        ASSERT_EQ (platform->mousePositions.size(), 1u);
        // The one recorded cursor move puts the pointer back where the drag was pressed, converted
        // to screen coordinates by adding the screen offset.
        EXPECT_EQ (platform->mousePositions[0], (at + juce::Point<float> ((float) screenX, (float) screenY)).toInt())
            << "the cursor returns to where the drag began";
        // Unbounded mouse movement is switched on at the press and off at the release, once each.
        EXPECT_EQ (platform->unbounded, (std::vector<bool> { true, false }));
    }
}

TEST_F (MouseEditing, ChangingTheFineModeMidDragNeverJumps)
{
    pressAt (gainKnob (2));
    std::vector<float> values { normalised (ParameterIds::gain (2)) };

    // Drags one pixel up at a time and records the value after each, so every step can be checked
    // on its own.
    const auto pixels = [&] (int n, juce::ModifierKeys mods)
    {
        for (int i = 0; i < n; ++i)
        {
            dragBy (0, -1, mods);
            values.push_back (normalised (ParameterIds::gain (2)));
        }
    };

    pixels (10, {});
    pixels (10, shift());
    pixels (10, {});
    release();

    // Each change of mode keeps the value the old rate gives there; the pixels after it
    // count at the new rate.
    std::vector<float> expectedSteps;
    expectedSteps.insert (expectedSteps.end(), 10, 0.005f);
    expectedSteps.insert (expectedSteps.end(), { 0.005f });
    expectedSteps.insert (expectedSteps.end(), 9, 0.0005f);
    expectedSteps.insert (expectedSteps.end(), { 0.0005f });
    expectedSteps.insert (expectedSteps.end(), 9, 0.005f);

    ASSERT_EQ (values.size(), expectedSteps.size() + 1);

    for (size_t i = 0; i < expectedSteps.size(); ++i)
        EXPECT_NEAR (values[i + 1] - values[i], expectedSteps[i], 2.0e-6f) << "pixel " << i + 1;

    // 0.5 + 11 × 0.005 + 10 × 0.0005 + 9 × 0.005 = 0.605.
    EXPECT_NEAR (values.back(), 0.605f, 2.0e-6f);
}

TEST_F (MouseEditing, AHandleIgnoresVerticalMovementAcrossAChangeOfMode)
{
    // Vertical movement of a handle changes nothing with or without Shift, and switching to Shift
    // in between must not make the crossover jump.
    pressAt (handle (0));
    dragBy (0, -10);
    dragBy (0, -10, shift());
    EXPECT_FLOAT_EQ (normalised (ParameterIds::crossover (1)), 0.25f);

    // Only this 20 px move counts, at the fine rate: 0.25 + 20 × 0.0005 = 0.26. The plain 15 px
    // and fine 30 px vertical moves add nothing.
    dragBy (20, 0, shift());
    dragBy (0, 15);
    dragBy (0, -30, shift());
    release();
    EXPECT_NEAR (normalised (ParameterIds::crossover (1)), 0.26f, 2.0e-6f);
}

TEST_F (MouseEditing, PushingPastTheTopComesBackAfterTwentyPixels)
{
    set (ParameterIds::wetId, 0.9f);
    forgetHistory();

    pressAt (wetKnob());
    dragBy (0, -120);   // 20 px to the top, 100 px past it
    EXPECT_EQ (normalised (ParameterIds::wetId), 1.0f);

    // Of the 100 px past the top, only 20 px of overshoot are kept. 19 px back are absorbed, and
    // the 21st pixel lands one step below the top at 0.995. 19 more steps then reach 0.9.
    dragBy (0, 19);
    EXPECT_EQ (normalised (ParameterIds::wetId), 1.0f) << "19 px back is still absorbed";
    dragBy (0, 2);
    EXPECT_NEAR (normalised (ParameterIds::wetId), 0.995f, 1.0e-5f) << "21 px back, the value is back in range";
    dragBy (0, 19);
    EXPECT_NEAR (normalised (ParameterIds::wetId), 0.9f, 1.0e-5f);
    release();

    // And the same at the bottom.
    set (ParameterIds::gain (0), 0.1f);
    pressAt (gainKnob (0));
    // Reaching 0 from 0.1 takes 20 px, and the other 80 push past the bottom. 21 px back leave
    // 0.005, the same 20 px allowance as at the top.
    dragBy (0, 100);
    EXPECT_EQ (normalised (ParameterIds::gain (0)), 0.0f);
    dragBy (0, -21);
    EXPECT_NEAR (normalised (ParameterIds::gain (0)), 0.005f, 1.0e-5f);
    release();

    // Even while pushed past either end, every value sent to the host stayed within 0..1.
    expectHostSawOnlyValuesInRange();
    expectGesturesBalanced();
}

TEST_F (MouseEditing, CrossoverDragsKeepTheirDistanceFromNeighboursAndEnds)
{
    struct Case
    {
        const char* what;
        bool useHandle;
        int k;
        float dx, dy;
        float expected;
    };

    // The expected values follow from crossovers at 0.25, 0.5 and 0.75 and a 0.02 gap a dragged
    // crossover keeps. Handle 1 (crossover 2) stops at 0.75 − 0.02 = 0.73 and at 0.25 + 0.02 =
    // 0.27. Knob 3 stops at 1 − 0.02 = 0.98, knob 1 at 0.02, and handle 0 at 0.48.
    const Case cases[] {
        { "handle 1 far right",    true,  1,  100,    0, 0.73f },
        { "handle 1 far left",     true,  1, -200,    0, 0.27f },
        { "knob 3 far up",         false, 2,    0, -100, 0.98f },
        { "knob 1 far down",       false, 0,    0,  100, 0.02f },
        { "handle 0 far right",    true,  0,  150,    0, 0.48f }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (int n = 1; n <= numCrossovers; ++n)
            set (ParameterIds::crossover (n), Preset::defaultCrossovers[n - 1]);

        forgetHistory();
        // Handle k drives crossover k+1, as does crossoverKnob (k+1).
        drag (*this, c.useHandle ? handle (c.k) : crossoverKnob (c.k + 1), c.dx, c.dy);
        EXPECT_NEAR (normalised (ParameterIds::crossover (c.k + 1)), c.expected, 1.0e-6f);
        expectHostSawOnlyValuesInRange();
        expectGesturesBalanced();
    }
}

TEST_F (MouseEditing, DoubleClickResetsACrossoverWithinItsNeighbours)
{
    for (const auto useHandle : { false, true })
    {
        SCOPED_TRACE (useHandle ? "handle" : "knob");
        set (ParameterIds::crossover (1), 0.6f);
        set (ParameterIds::crossover (2), 0.65f);
        set (ParameterIds::crossover (3), 0.7f);
        forgetHistory();

        doubleClickAt (useHandle ? handle (1) : crossoverKnob (2));

        EXPECT_NEAR (normalised (ParameterIds::crossover (2)), 0.62f, 1.0e-6f) << "0.5, limited by the neighbours at 0.6 and 0.7";
        EXPECT_EQ (undoNames()[0], "Reset crossover 2");
        expectGesturesBalanced();
    }
}

// Each crossover resets to its own quarter of the axis; with its neighbours far away
// nothing limits the reset, so a wrong quarter cannot hide behind a limit.
TEST_F (MouseEditing, DoubleClickResetsEachCrossoverToItsQuarter)
{
    // Each case sets all three crossovers, with the neighbours far enough away that the quarter of
    // the crossover under test lies inside their 0.02 gaps.
    struct Case
    {
        int k;
        float start[3];
        float reset;
    };

    const Case cases[] {
        { 0, { 0.10f, 0.60f, 0.90f }, 0.25f },
        { 1, { 0.10f, 0.30f, 0.90f }, 0.50f },
        { 2, { 0.10f, 0.20f, 0.95f }, 0.75f }
    };

    for (const auto& c : cases)
    {
        for (const auto useHandle : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "crossover " << c.k + 1 << (useHandle ? " handle" : " knob"));

            for (int n = 0; n < 3; ++n)
                set (ParameterIds::crossover (n + 1), c.start[n]);

            forgetHistory();
            doubleClickAt (useHandle ? handle (c.k) : crossoverKnob (c.k + 1));

            for (int n = 0; n < 3; ++n)
                EXPECT_FLOAT_EQ (normalised ("b" + juce::String (n + 1) + "cross"), n == c.k ? c.reset : c.start[n]) << "crossover " << n + 1;
        }
    }
}

TEST_F (MouseEditing, AClickOnAKnobWithoutMovementFramesAGestureAndChangesNothing)
{
    const auto before = allValues();
    // A press and a release with no movement in between.
    clickAt (gainKnob (2));

    EXPECT_EQ (allValues(), before);
    EXPECT_EQ (host.count (Kind::begin, ParameterIds::gainIndex (2)), 1);
    EXPECT_EQ (host.count (Kind::end, ParameterIds::gainIndex (2)), 1);
    EXPECT_TRUE (undoNames().isEmpty()) << "an edit that changed nothing leaves no undo step";
    // Even a click without movement switches unbounded movement on and off and puts the pointer
    // back once, at (322, 454) offset by the screen origin.
    EXPECT_EQ (platform->unbounded, (std::vector<bool> { true, false }));
    ASSERT_EQ (platform->mousePositions.size(), 1u);
    EXPECT_EQ (platform->mousePositions[0], juce::Point<int> (screenX + 322, screenY + 454));
}

//==============================================================================
struct MessageCase
{
    // expected is the one undo transaction name the edit must produce. setUp runs before the
    // record is cleared, and act runs after.
    const char* expected;
    std::function<void (EditorFixture&)> setUp;
    std::function<void (EditorFixture&)> act;
};

// Lets GoogleTest show a case by its expected name in test output instead of by raw bytes.
void PrintTo (const MessageCase& c, std::ostream* os)   { *os << '"' << c.expected << '"'; }

void nothingToSetUp (EditorFixture&) {}

void setTo (EditorFixture& f, const juce::String& id, float value)   { f.set (id, value); }

// Ids are written as strings here, and type values as raw ids: 1 is Soft Clip, and 13 is Gain,
// whose name appears in "Reset Gain". "Unmuted band 2" needs only gain 0.01, because a band that
// quiet shows as muted.
const MessageCase messageCases[] {
    { "Increased Soft Clip",
      [] (EditorFixture& f) { setTo (f, "b1m1id", 1); setTo (f, "b1m1val", 0.5f); },
      [] (EditorFixture& f) { drag (f, f.slot (1, 1), 0, -10); } },
    { "Decreased Soft Clip",
      [] (EditorFixture& f) { setTo (f, "b1m1id", 1); setTo (f, "b1m1val", 0.5f); },
      [] (EditorFixture& f) { drag (f, f.slot (1, 1), -10, 0); } },
    { "Increased gain for band 2",   nothingToSetUp, [] (EditorFixture& f) { drag (f, f.gainKnob (2), 0, -10); } },
    { "Decreased gain for band 0",   nothingToSetUp, [] (EditorFixture& f) { drag (f, f.gainKnob (0), 0, 10); } },
    { "Decreased Wet",               nothingToSetUp, [] (EditorFixture& f) { drag (f, f.wetKnob(), 0, 10); } },
    { "Increased Wet",
      [] (EditorFixture& f) { setTo (f, "wet", 0.5f); },
      [] (EditorFixture& f) { drag (f, f.wetKnob(), 5, -5); } },
    { "Increased crossover 1",       nothingToSetUp, [] (EditorFixture& f) { drag (f, f.crossoverKnob (1), 0, -10); } },
    { "Decreased crossover 3",       nothingToSetUp, [] (EditorFixture& f) { drag (f, f.handle (2), -10, 0); } },
    { "Reset Gain",
      [] (EditorFixture& f) { setTo (f, "b3m2id", 13); setTo (f, "b3m2val", 0.8f); },
      [] (EditorFixture& f) { f.doubleClickAt (f.slot (3, 2)); } },
    { "Reset crossover 1",
      [] (EditorFixture& f) { setTo (f, "b1cross", 0.4f); },
      [] (EditorFixture& f) { f.doubleClickAt (f.crossoverKnob (1)); } },
    { "Reset gain for band 3",
      [] (EditorFixture& f) { setTo (f, "b3gain", 0.8f); },
      [] (EditorFixture& f) { f.doubleClickAt (f.gainKnob (3)); } },
    { "Reset Wet",
      [] (EditorFixture& f) { setTo (f, "wet", 0.3f); },
      [] (EditorFixture& f) { f.doubleClickAt (f.wetKnob()); } },
    { "Muted band 0",                nothingToSetUp, [] (EditorFixture& f) { f.clickAt (f.bandButton (0, 0)); } },
    { "Unmuted band 0",
      [] (EditorFixture& f) { setTo (f, "b0mute", 1); },
      [] (EditorFixture& f) { f.clickAt (f.bandButton (0, 0)); } },
    { "Unmuted band 2",
      [] (EditorFixture& f) { setTo (f, "b2gain", 0.01f); },
      [] (EditorFixture& f) { f.clickAt (f.bandButton (2, 0)); } },
    { "Soloed band 1",               nothingToSetUp, [] (EditorFixture& f) { f.clickAt (f.bandButton (1, 1)); } },
    { "Unsoloed band 1",
      [] (EditorFixture& f) { setTo (f, "b1solo", 1); },
      [] (EditorFixture& f) { f.clickAt (f.bandButton (1, 1)); } },
    { "Bypassed band 3",             nothingToSetUp, [] (EditorFixture& f) { f.clickAt (f.bandButton (3, 2)); } },
    { "Unbypassed band 3",
      [] (EditorFixture& f) { setTo (f, "b3bypass", 1); },
      [] (EditorFixture& f) { f.clickAt (f.bandButton (3, 2)); } },
    { "Turned oversampling off",     nothingToSetUp, [] (EditorFixture& f) { f.clickAt (f.oversamplingSwitch()); } },
    { "Turned oversampling on",
      [] (EditorFixture& f) { setTo (f, "oversampling", 0); },
      [] (EditorFixture& f) { f.clickAt (f.oversamplingSwitch()); } },
    { "Moved to preset B",           nothingToSetUp, [] (EditorFixture& f) { f.clickAt (f.abSwitch()); } },
    { "Moved to preset A",
      [] (EditorFixture& f) { setTo (f, "ab", 1); },
      [] (EditorFixture& f) { f.clickAt (f.abSwitch()); } }
};

// Joins the editor fixture with a MessageCase parameter, so each row runs in a fixture of its own.
class ChangeMessageNames : public MouseEditing, public testing::WithParamInterface<MessageCase> {};

TEST_P (ChangeMessageNames, EachEditIsOneTransactionNamedForIt)
{
    const auto& c = GetParam();
    // Runs the case's set-up, then clears the record, so only the act's transactions remain.
    c.setUp (*this);
    forgetHistory();

    c.act (*this);

    const auto names = undoNames();
    // Exactly one transaction: a drag of many pixels or a double-click must be grouped under a
    // single name.
    ASSERT_EQ (names.size(), 1) << "transactions: " << names.joinIntoString (" | ");
    EXPECT_EQ (names[0], c.expected);
    expectGesturesBalanced();
}

INSTANTIATE_TEST_SUITE_P (MouseEditing, ChangeMessageNames, testing::ValuesIn (messageCases));

//==============================================================================
TEST_F (MouseEditing, AReleaseOverAnotherControlDoesNothingButRestartTheLogo)
{
    // Slot (1,1) becomes Soft Clip, so one case presses on a set slot's left part, where a click
    // would open a chooser.
    set (ParameterIds::moduleType (1, 1), (float) ModuleType::softClip);
    forgetHistory();
    const auto before = allValues();

    struct Case
    {
        const char* what;
        juce::Point<float> from, to;
    };

    // Each row presses one control and releases over another. No edit, chooser, web page or copy
    // may follow.
    const Case cases[] {
        { "A/B onto copy",            abSwitch(),          copyButton() },
        { "copy onto A/B",            copyButton(),        abSwitch() },
        { "oversampling onto wet",    oversamplingSwitch(), wetKnob() },
        { "mute onto solo",           bandButton (0, 0),   bandButton (0, 1) },
        { "a None slot onto another", slot (2, 0),         slot (2, 1) },
        { "a set slot's left part onto the next slot", slot (1, 1, 0.1f), slot (1, 2, 0.1f) },
        { "logo onto nothing",        logo(),              nowhere() }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pressAt (c.from);
        dragTo (c.to.x, c.to.y);
        release();

        EXPECT_EQ (allValues(), before);
        // The slot presses lie in bands 1 and 2, and neither band's chooser may open.
        EXPECT_FALSE (access->chooserOpen()[1] || access->chooserOpen()[2]);
    }

    // Across all seven cases there was no value call and no web page, and the preset names still
    // match, so the copy button copied nothing.
    EXPECT_EQ (host.count (Kind::value), 0);
    EXPECT_TRUE (platform->webPages.empty());
    EXPECT_TRUE (processor.presets[0].name == processor.presets[1].name);

    // A release over the logo restarts its sweep, even while it runs, and does nothing else.
    access->logoAnimation() = 0.1f;
    pressAt (oversamplingSwitch());
    dragTo (logo().x, logo().y);
    release();
    // The same exact value appears when a drag comes back onto the logo in the logo test below.
    EXPECT_EQ (access->logoAnimation(), 0.484375f);
    EXPECT_EQ (allValues(), before);
    EXPECT_TRUE (platform->webPages.empty());
}

TEST_F (MouseEditing, ANoneSlotOpensItsChooserAnywhereASetSlotOnlyOnItsLeftPart)
{
    // Slot (2,3) is Fold, and every other slot stays None.
    set (ParameterIds::moduleType (2, 3), (float) ModuleType::fold);
    forgetHistory();

    struct Case
    {
        int band, slotIndex;
        float across;
        bool opens;
    };

    // A None slot opens at any point across. The Fold slot opens only near its left edge: 0.28
    // opens, 0.32 does not.
    const Case cases[] {
        { 1, 2, 0.05f, true }, { 1, 2, 0.5f, true }, { 1, 2, 0.95f, true },   // None
        { 2, 3, 0.05f, true }, { 2, 3, 0.28f, true },                           // Fold, left 30 %
        { 2, 3, 0.32f, false }, { 2, 3, 0.9f, false }                           // Fold, value area
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "band " << c.band << " slot " << c.slotIndex << " at " << c.across);
        // Starts each case with no chooser open, so an open one afterwards comes from this click.
        clickAt (nowhere());
        ASSERT_FALSE (access->chooserOpen()[c.band]) << "a click on empty space closes the choosers";

        clickAt (slot (c.band, c.slotIndex, c.across));

        for (int b = 0; b < numBands; ++b)
            EXPECT_EQ (access->chooserOpen()[b], c.opens && b == c.band) << "band " << b;

        if (c.opens)
        {
            // chooserSlot is the flat index band × numSlots + slot. For example, band 3 slot 0
            // gives 12 below, with four slots per band.
            EXPECT_EQ (access->chooserSlot(), c.band * numSlots + c.slotIndex);
        }
    }

    // Clicking another band's slot moves the chooser there.
    clickAt (slot (1, 2));
    clickAt (slot (3, 0));
    EXPECT_FALSE (access->chooserOpen()[1]);
    EXPECT_TRUE (access->chooserOpen()[3]);
    EXPECT_EQ (access->chooserSlot(), 12);
}

TEST_F (MouseEditing, ChoosingATypeSetsTheNewTypesAmountFirstAndOnlyOnAChange)
{
    set (ParameterIds::moduleType (2, 0), (float) ModuleType::softClip);
    set (ParameterIds::moduleValue (2, 0), 0.7f);
    forgetHistory();

    const auto valueIndex = ParameterIds::moduleValueIndex (2, 0);
    const auto typeIndex = ParameterIds::moduleTypeIndex (2, 0);

    // Round 0 changes the type; round 1 picks the same type again.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round == 0 ? "Soft Clip to Gain" : "Gain to Gain");
        host.calls.clear();

        clickAt (slot (2, 0, 0.1f));
        ASSERT_TRUE (access->chooserOpen()[2]);
        // 17 ticks let the list slide fully in, since a row chooses only once its list is in.
        tick (17);
        clickAt (chooserRow (2, (int) ModuleType::gain));

        std::vector<std::pair<int, float>> sent;

        for (const auto& c : host.calls)
            if (c.kind == Kind::value)
                sent.emplace_back (c.index, c.value);

        if (round == 0)
            EXPECT_EQ (sent, (std::vector<std::pair<int, float>> { { valueIndex, 0.35f }, { typeIndex, 0.8125f } }));
        else
            EXPECT_EQ (sent, (std::vector<std::pair<int, float>> { { typeIndex, 0.8125f } }));

        // modules[8] is band 2 slot 0.
        EXPECT_EQ (access->currentView().modules[8].moduleType, (int) ModuleType::gain);
        EXPECT_FLOAT_EQ (access->currentView().modules[8].moduleValue, 0.35f);

        for (int b = 0; b < numBands; ++b)
            EXPECT_FALSE (access->chooserOpen()[b]);

        // Lets the closing list slide out before the next round reopens it.
        tick (17);
    }
}

// Clicking another band's slot moves the chooser there while the first list is still
// sliding out; a row of that leaving list must not set a type for the new band's slot.
TEST_F (MouseEditing, ARowOfAChooserSlidingOutChoosesNothing)
{
    clickAt (slot (1, 0));
    tick (17);
    clickAt (slot (2, 1));
    ASSERT_FALSE (access->chooserOpen()[1]);
    ASSERT_TRUE (access->chooserOpen()[2]);
    tick (3);
    // Three ticks after the move, band 1's list still shows most of itself, though it already
    // counts as closed.
    ASSERT_GT (access->chooserOpennessEased()[1], 0.7f) << "band 1's list should still cover most of its column";
    forgetHistory();

    // A row of the leaving list must choose nothing, neither for its own slot 4 nor for slot 9,
    // where the chooser now is.
    clickAt (chooserRow (1, (int) ModuleType::fold));

    EXPECT_EQ (host.count (Kind::value), 0) << "no parameter may change";
    EXPECT_EQ (access->currentView().modules[9].moduleType, 0);
    EXPECT_EQ (access->currentView().modules[4].moduleType, 0);

    // A quick second click on the band's own list, closing after its choice, is no
    // second choice either.
    tick (17);
    // Fold is chosen for slot 9, and band 2's list starts to close.
    clickAt (chooserRow (2, (int) ModuleType::fold));
    ASSERT_EQ (access->currentView().modules[9].moduleType, (int) ModuleType::fold);
    tick (3);
    ASSERT_GT (access->chooserOpennessEased()[2], 0.7f);
    forgetHistory();

    clickAt (chooserRow (2, (int) ModuleType::dc));

    EXPECT_EQ (host.count (Kind::value), 0) << "no parameter may change";
    EXPECT_EQ (access->currentView().modules[9].moduleType, (int) ModuleType::fold);
}

// The first click of a double-click on an empty slot opens its band's chooser, which
// slides in under the still pointer; the second press lands on a row of the sliding
// list. A row chooses only for a press that begins once its list has fully slid in.
TEST_F (MouseEditing, ADoubleClickOnAnEmptySlotChoosesNoType)
{
    struct Case
    {
        int ticksBetween;   // timer ticks of 33 ms from the first release to the second press
        int band, slotIndex;
        float across;       // where across the column the pointer rests
    };

    const Case cases[] {
        {  3, 0, 0, 0.99f },
        {  5, 1, 2, 0.95f },
        {  7, 2, 1, 0.95f },   // about 250 ms, near the slot's right edge
        {  7, 3, 3, 0.75f },
        {  9, 0, 3, 0.5f },
        { 12, 3, 0, 0.2f },    // about 400 ms, the longest pair that still makes a double-click
        { 16, 1, 1, 0.05f }    // the last tick before the list is fully in
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ticksBetween << " ticks apart, band " << c.band << " slot "
                                         << c.slotIndex << " at " << c.across);
        // Closes any chooser and lets it finish sliding out before the record is cleared.
        clickAt (nowhere());
        tick (17);
        forgetHistory();

        const auto at = slot (c.band, c.slotIndex, c.across);
        // The first click, with one tick between press and release, opens the band's chooser.
        pressAt (at);
        tick();
        release();
        ASSERT_TRUE (access->chooserOpen()[c.band]);

        tick (c.ticksBetween);
        // The second press, with a click count of 2 at the same point, lands on the list that is
        // still sliding in.
        press (at.x, at.y, {}, 2);
        ASSERT_EQ (access->hoverChooser(), c.band) << "the second press should land on the sliding list";
        tick();
        release ({}, 2);
        // The double-click handler is also called directly, so neither the second press, its
        // release nor the double-click may choose a row.
        editor->mouseDoubleClick (mouseEvent (pointer, {}, 2));

        EXPECT_EQ (host.count (Kind::value), 0) << "a parameter changed";

        for (int i = 0; i < numBands * numSlots; ++i)
            EXPECT_EQ (access->currentView().modules[i].moduleType, 0) << "slot " << i;

        EXPECT_TRUE (access->chooserOpen()[c.band]) << "the list stays open for a choice";
        EXPECT_TRUE (undoNames().isEmpty());
    }
}

TEST_F (MouseEditing, AListRowChoosesOnlyForAPressThatBeginsOnceTheListIsIn)
{
    clickAt (slot (2, 1, 0.9f));
    // After 10 ticks the list is still sliding in; the double-click cases show it is fully in only
    // after 17.
    tick (10);
    forgetHistory();

    // Pressed while the list slides in, released after it has arrived: no choice.
    pressAt (chooserRow (2, (int) ModuleType::hardClip));
    ASSERT_EQ (access->hoverChooser(), 2);
    tick (10);
    ASSERT_EQ (access->chooserOpenness()[2], 1.0f);
    release();
    EXPECT_EQ (host.count (Kind::value), 0);
    EXPECT_EQ (access->currentView().modules[9].moduleType, 0);

    // A single click on the list that has arrived chooses.
    clickAt (chooserRow (2, (int) ModuleType::hardClip));
    EXPECT_EQ (access->currentView().modules[9].moduleType, (int) ModuleType::hardClip);
    // Hard Clip is type 2, so the type parameter becomes 2/16.
    EXPECT_EQ (normalised (ParameterIds::moduleType (2, 1)), 2.0f / 16.0f);
    EXPECT_FALSE (access->chooserOpen()[2]);
}

TEST_F (MouseEditing, EachBandButtonSwitchesItsOwnParameterAndNothingElse)
{
    const char* const buttons[] { "mute", "solo", "bypass" };

    for (int b = 0; b < numBands; ++b)
    {
        for (int k = 0; k < 3; ++k)
        {
            // Builds ids such as "b2solo". k is also the button's column passed to bandButton.
            const auto id = "b" + juce::String (b) + buttons[k];
            const auto index = processor.parameters.getParameter (id)->getParameterIndex();

            // Each button is turned on and then off, so the off click relies on the on click just
            // before it.
            for (const auto on : { true, false })
            {
                SCOPED_TRACE (testing::Message() << "band " << b << " " << buttons[k] << (on ? " on" : " off"));
                forgetHistory();
                auto expected = allValues();
                // The full snapshot with only this button's parameter changed.
                expected[(size_t) index] = on ? 1.0f : 0.0f;

                clickAt (bandButton (b, k));

                EXPECT_EQ (allValues(), expected);
                EXPECT_EQ (host.valuesOf (index), std::vector<float> { on ? 1.0f : 0.0f });
                EXPECT_EQ (host.count (Kind::value), 1) << "the host heard of another parameter";
            }
        }
    }
}

TEST_F (MouseEditing, TheMuteButtonOfABandSilencedByItsGainBringsTheGainBack)
{
    // A gain of 0.01 is enough for the band to show as muted, while its mute parameter stays 0.
    set (ParameterIds::gain (2), 0.01f);
    forgetHistory();
    ASSERT_TRUE (access->bandViews()[2].muted);

    // Clicking mute then raises the gain to 0.5 instead of switching mute on. The first gain value
    // the host hears is 0.5, and mute is sent once, as 0.
    clickAt (bandButton (2, 0));

    EXPECT_FLOAT_EQ (normalised (ParameterIds::gain (2)), 0.5f);
    EXPECT_EQ (normalised (ParameterIds::mute (2)), 0.0f);
    EXPECT_FALSE (access->bandViews()[2].muted);
    ASSERT_FALSE (host.valuesOf (ParameterIds::gainIndex (2)).empty());
    EXPECT_EQ (host.valuesOf (ParameterIds::gainIndex (2)).front(), 0.5f);
    EXPECT_EQ (host.valuesOf (ParameterIds::muteIndex (2)), std::vector<float> { 0.0f });
}

TEST_F (MouseEditing, CopyWithPresetBActiveCopiesBOntoAWithItsNameAndNoParameterChange)
{
    // Preset B's stored values are written directly, without host calls, and A/B is then set to B.
    store (processor.presets[1].wet, 0.25f);
    store (processor.presets[1].moduleTypes[0][2], (int32_t) ModuleType::dc);
    processor.presets[1].name = "Bright";
    set (ParameterIds::abId, 1.0f);
    forgetHistory();
    const auto before = allValues();

    clickAt (copyButton());

    // A takes B's name and stored values, while no parameter or host value changes.
    EXPECT_EQ (processor.presets[0].name, "Bright");
    EXPECT_FLOAT_EQ (processor.presets[0].wet.load(), 0.25f);
    EXPECT_EQ (processor.presets[0].moduleTypes[0][2].load(), (int32_t) ModuleType::dc);
    EXPECT_EQ (allValues(), before);
    EXPECT_EQ (host.count (Kind::value), 0);
    EXPECT_TRUE (undoNames().isEmpty());
    // undoNames stays empty, so the name is read from the undo manager's current transaction.
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "Copied preset B to A");
}

TEST_F (MouseEditing, CopyFollowsAnABSwitchTheViewHasNotSeenYet)
{
    store (processor.presets[1].wet, 0.25f);
    processor.presets[1].name = "Bright";

    // Setting A/B from another thread leaves the view behind when the click comes, as the
    // assertion below confirms.
    std::thread automation ([this] { set (ParameterIds::abId, 1.0f); });
    automation.join();
    forgetHistory();
    ASSERT_FALSE (access->abSwitch()) << "the view should not have caught up yet";

    clickAt (copyButton());

    // The copy follows the processor's A/B rather than the view's stale one, so B goes onto A and
    // B keeps its 0.25.
    EXPECT_EQ (processor.presets[0].name, "Bright") << "the playing preset B was overwritten with A";
    EXPECT_FLOAT_EQ (processor.presets[1].wet.load(), 0.25f);
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "Copied preset B to A");
}

TEST_F (MouseEditing, TheLogoOpensTheMakersPageOnceOnAClickWhereItWasPressed)
{
    clickAt (logo());
    EXPECT_EQ (platform->webPages, std::vector<juce::String> { OrvaneAudioProcessorEditor::makerWebPage });

    // Pressed on the logo and released elsewhere: no page opens.
    pressAt (logo());
    dragTo (nowhere().x, nowhere().y);
    release();
    EXPECT_EQ (platform->webPages.size(), 1u) << "released off the logo";

    pressAt (logo());
    access->logoAnimation() = -0.8f;   // at rest
    dragTo (nowhere().x, nowhere().y);
    // Coming back 5 px to the right of the logo point counts as over the logo again.
    dragTo (logo().x + 5.0f, logo().y);
    EXPECT_EQ (access->logoAnimation(), 0.484375f) << "dragging back onto the logo restarts its sweep";
    release();
    // Releasing there opens the page a second time.
    EXPECT_EQ (platform->webPages.size(), 2u) << "dragged off and back: still a click on the logo";
    EXPECT_EQ (host.count (Kind::value), 0);
}

TEST_F (MouseEditing, TheWheelStepsKnobsAndSlotsButNotHandles)
{
    struct Case
    {
        const char* what;
        juce::String id;
        float start;
        std::function<juce::Point<float>()> at;
        float deltaY;
        juce::ModifierKeys mods;
        float expected;
        float sentToHost;   // negative: nothing is sent
    };

    // The values imply 0.2 per wheel unit, or 0.03 with Shift, with the same limits as drags. Wet
    // stays at 1 but is still sent, the slot stops at 0, and the crossover stops at 0.75 − 0.02 =
    // 0.73. A handle and a None slot ignore the wheel and send nothing.
    const Case cases[] {
        { "wet at the top",        "wet",     1.0f,  [] { return wetKnob(); },           1.0f, {},      1.0f,  1.0f },
        { "gain",                  "b2gain",  0.5f,  [] { return gainKnob (2); },        0.5f, {},      0.6f,  0.6f },
        { "gain with Shift",       "b2gain",  0.5f,  [] { return gainKnob (2); },       -1.0f, shift(), 0.47f, 0.47f },
        { "slot",                  "b0m0val", 0.2f,  [] { return slot (0, 0); },       -2.0f, {},      0.0f,  0.0f },
        { "crossover knob",        "b2cross", 0.5f,  [] { return crossoverKnob (2); },  2.0f, {},      0.73f, 0.73f },
        { "crossover handle",      "b2cross", 0.5f,  [this] { return handle (1); },     1.0f, {},      0.5f, -1.0f },
        { "a None slot",           "b3m0val", 0.2f,  [] { return slot (3, 0); },        1.0f, {},      0.2f, -1.0f }
    };

    // Slot (0,0) becomes Heavy so the wheel has an amount to change; slot (3,0) stays None.
    set (ParameterIds::moduleType (0, 0), (float) ModuleType::heavy);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        set (c.id, c.start);
        forgetHistory();

        wheelAt (c.at(), c.deltaY, c.mods);

        EXPECT_NEAR (normalised (c.id), c.expected, 1.0e-6f);

        // A negative sentToHost marks the cases that must leave no host call at all.
        if (c.sentToHost < 0.0f)
        {
            EXPECT_TRUE (host.calls.empty());
        }
        else
        {
            const auto index = ParameterIds::layoutIndex (c.id);
            const auto sent = host.valuesOf (index);
            ASSERT_EQ (sent.size(), 1u);
            EXPECT_NEAR (sent[0], c.sentToHost, 1.0e-6f);
            EXPECT_EQ (host.count (Kind::begin, index), 1) << "a wheel step is a gesture of its own";
            EXPECT_EQ (host.count (Kind::end, index), 1);
            EXPECT_EQ (host.count (Kind::begin), 1) << "a gesture of another parameter";
        }

        // Wheel steps may leave transactions, but none of them may have a name.
        for (const auto& name : undoNames())
            EXPECT_TRUE (name.isEmpty()) << "the wheel names nothing, but a transaction is called " << name;
    }
}

//==============================================================================
// The press a gesture belongs to. The timer re-runs the hit-test while a chooser
// slides, also under a held button, so what lies under the pointer at the release
// can differ from what was pressed.

TEST_F (MouseEditing, AKnobDragStaysAKnobDragWhenAChooserSlidesOverIt)
{
    clickAt (slot (1, 0));   // None: band 1's chooser starts to slide in
    ASSERT_TRUE (access->chooserOpen()[1]);
    // Two ticks in, the list has not yet reached the gain knob, so the hover still names the knob.
    tick (2);

    moveTo (gainKnob (1));
    ASSERT_EQ (access->hoverCode(), (int) EditorLayout::gainKnob1);
    forgetHistory();

    pressAt (gainKnob (1));
    dragBy (0, -10);

    // Ticks until the sliding list lies under the held pointer, at most the 17 ticks a full slide
    // takes.
    for (int t = 0; t < 17 && access->hoverChooser() != 1; ++t)
        tick();

    ASSERT_EQ (access->hoverChooser(), 1) << "the chooser should have slid under the held pointer";

    dragBy (0, -10);
    release();

    // 20 px at 0.005 each gives 0.5 + 0.1. The gesture the press began is the one that ends.
    EXPECT_NEAR (normalised (ParameterIds::gain (1)), 0.6f, 2.0e-6f);
    EXPECT_EQ (host.count (Kind::begin, ParameterIds::gainIndex (1)), 1);
    EXPECT_EQ (host.count (Kind::end, ParameterIds::gainIndex (1)), 1);
    expectGesturesBalanced();
    EXPECT_EQ (host.valuesOf (ParameterIds::moduleTypeIndex (1, 0)).size(), 0u) << "a type was chosen";
    EXPECT_EQ (access->currentView().modules[4].moduleType, 0);
    EXPECT_EQ (undoNames(), juce::StringArray ("Increased gain for band 1"));
    EXPECT_EQ (platform->unbounded, (std::vector<bool> { true, false }));
    EXPECT_TRUE (access->chooserOpen()[1]) << "the drag's release is no click on the chooser";
}

TEST_F (MouseEditing, APressOnAChooserRowStaysAClickWhenTheChooserUncoversASlot)
{
    clickAt (slot (1, 0));
    tick (17);
    clickAt (chooserRow (1, (int) ModuleType::softClip));   // slot 4 becomes Soft Clip, the chooser slides out
    ASSERT_EQ (access->currentView().modules[4].moduleType, (int) ModuleType::softClip);
    forgetHistory();

    // Pressed on the row while it slides out. The loop then ticks until the list no longer covers
    // the pointer.
    pressAt (chooserRow (1, (int) ModuleType::softClip));   // pressed again before it is gone
    ASSERT_EQ (access->hoverChooser(), 1);

    for (int t = 0; t < 17 && access->hoverChooser() == 1; ++t)
        tick();

    ASSERT_EQ (access->hoverCode(), 4) << "the chooser should have uncovered slot 4 under the held pointer";
    // The slot now under the pointer is draggable, yet the press began on a row, so the drag below
    // must not move its amount.
    ASSERT_TRUE (access->overDraggable());

    dragBy (0, -20);
    dragBy (0, 20);
    release();

    EXPECT_TRUE (host.calls.empty()) << "a press on a chooser row must never become a drag";
    EXPECT_EQ (access->currentView().modules[4].moduleValue, 0.0f);
    EXPECT_EQ (access->currentView().modules[4].moduleType, (int) ModuleType::softClip);
    // No knob drag started, so there was neither unbounded movement nor a pointer reset.
    EXPECT_TRUE (platform->unbounded.empty());
    EXPECT_TRUE (platform->mousePositions.empty());
    EXPECT_TRUE (undoNames().isEmpty());
}

TEST_F (MouseEditing, AClickOnASlotIsNoChoiceOfTheChooserRowWithTheSameNumber)
{
    clickAt (slot (1, 0));   // the chooser for slot 4 slides in
    ASSERT_EQ (access->chooserSlot(), 4);

    // The point is given directly. The assertions confirm it lies over slot 5, a None slot,
    // outside the list.
    moveTo ({ 208.0f, 210.0f });   // slot 5, None
    ASSERT_EQ (access->hoverCode(), 5);
    ASSERT_EQ (access->hoverChooser(), -1);
    forgetHistory();
    pressAt ({ 208.0f, 210.0f });

    for (int t = 0; t < 17 && access->hoverChooser() != 1; ++t)
        tick();

    ASSERT_EQ (access->hoverChooser(), 1);
    // Once the list slides over it, the row under the pointer also has code 5, so only where the
    // press began tells the slot from the row.
    ASSERT_EQ (access->hoverCode(), 5) << "the row under the pointer should show type 5";

    release();

    EXPECT_TRUE (host.calls.empty()) << "the release chose a type or moved the chooser";
    EXPECT_EQ (access->currentView().modules[4].moduleType, 0);
    EXPECT_EQ (access->chooserSlot(), 4);
    EXPECT_TRUE (access->chooserOpen()[1]);
}

TEST_F (MouseEditing, ANonFiniteValueFromTheHostIsNeitherShownNorSentBack)
{
    struct Case
    {
        juce::String id;
        std::function<float()> shown;
        juce::Point<float> control;
    };

    // Slot (0,1) becomes Fold, so its amount is shown and can be dragged.
    set (ParameterIds::moduleType (0, 1), (float) ModuleType::fold);

    const Case cases[] {
        { "wet",     [this] { return access->currentView().wet; },                  wetKnob() },
        { "b1gain",  [this] { return access->currentView().bandGains[1]; },         gainKnob (1) },
        { "b0m1val", [this] { return access->currentView().modules[1].moduleValue; }, slot (0, 1) }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);

        // The processor keeps its previous value for a NaN; the parameter itself stores it.
        parameter (c.id).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE (std::isfinite (c.shown())) << "the view took over the host's NaN";
        forgetHistory();

        // Drags down 10 px, then turns the wheel one step, both starting from the state the NaN
        // left.
        drag (*this, c.control, 0, 10);
        wheelAt (c.control, 0.5f);

        const auto sent = host.valuesOf (ParameterIds::layoutIndex (c.id));
        // Counts values outside 0..1. A NaN fails the comparison and is counted too.
        const auto outOfRange = std::count_if (sent.begin(), sent.end(), [] (float v) { return ! (v >= 0.0f && v <= 1.0f); });
        EXPECT_EQ (outOfRange, 0) << "the editor sent the host " << outOfRange << " of " << sent.size()
                                  << " values outside 0..1 (NaN): dragging or turning the knob cannot bring it back";

        EXPECT_TRUE (std::isfinite (normalised (c.id))) << "the knob is stuck on NaN";
    }

    // An editor opened while a parameter holds a NaN starts from the default instead.
    for (const auto& c : cases)
        parameter (c.id).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    // Reopening builds a new view from parameters that still hold NaN.
    closeEditor();
    openEditor();

    for (const auto& c : cases)
        EXPECT_TRUE (std::isfinite (c.shown())) << c.id << ": the reopened view took over the host's NaN";
}

TEST_F (MouseEditing, ClosingTheEditorDuringADragEndsTheGesture)
{
    pressAt (gainKnob (3));
    dragBy (0, -10);
    ASSERT_EQ (host.count (Kind::begin, ParameterIds::gainIndex (3)), 1);

    // Closing mid-drag must send the matching end, and the 10 px already dragged stay at 0.55.
    closeEditor();

    EXPECT_EQ (host.count (Kind::end, ParameterIds::gainIndex (3)), 1);
    expectGesturesBalanced();
    EXPECT_NEAR (normalised (ParameterIds::gain (3)), 0.55f, 2.0e-6f) << "the value dragged so far stays";

    // A new editor starts with no gesture of its own.
    openEditor();
    forgetHistory();
    // Starts from 0.55, so 10 more px give 0.6, and the new gesture balances on its own.
    drag (*this, gainKnob (3), 0, -10);
    EXPECT_NEAR (normalised (ParameterIds::gain (3)), 0.6f, 2.0e-6f);
    expectGesturesBalanced();
}

} // namespace
} // namespace orvane::test
