// The built Orvane.vst3's editor in the strict host's window, opened and closed
// as hosts do. Needs an X display: run it under tools/xvfb-juce.sh.

#include "EditorView.h"
#include "GlxThreadCheck.h"
#include "StrictHostFixture.h"
#include "X11ParentWindow.h"
#include "X11Pointer.h"

#include <cmath>
#include <memory>
#include <thread>

namespace orvane::strict
{
namespace
{

using namespace std::chrono_literals;

/** Lets the host run long enough for the editor to take what the display sends it. */
void runAWhile (StrictHost& host, StrictInstance& instance)
{
    runFor (host, instance, 5, 40ms);
}

/** Clicks the editor at a point in its pixels and lets the host take what follows. */
void clickAt (StrictHost& host, StrictInstance& instance, const X11ParentWindow& window, int x, int y)
{
    X11Pointer pointer;

    // From elsewhere, so that the editor sees the pointer arrive even where an
    // earlier click left it at the same place.
    pointer.moveTo (window.getHandle(), 1, 1);
    runAWhile (host, instance);
    pointer.moveTo (window.getHandle(), x, y);
    runAWhile (host, instance);
    pointer.pressLeftButton();
    runAWhile (host, instance);
    pointer.releaseLeftButton();
    runAWhile (host, instance);
}

constexpr int abSwitchX = 256, abSwitchY = 514;

struct Closing
{
    const char* name;
    EditorView::ClosingOrder order;
};

void PrintTo (const Closing& closing, std::ostream* out) { *out << closing.name; }

class EditorClosing : public StrictHostTest, public ::testing::WithParamInterface<Closing> {};

TEST_P (EditorClosing, LeavesNothingInTheHostsRunLoop)
{
    auto& instance = keep (makeRunningInstance());
    const X11ParentWindow window (478, 582);

    // The plug-in may keep a timer in the host application's run loop for as
    // long as it lives; only what the editor registered must go with it.
    const auto withoutEditor = host.getRunLoop().numberOfRegistrations();

    // Opened a second time, a new view must find the run loop again and leave it again.
    for (const auto* opening : { "first opening", "second opening" })
    {
        SCOPED_TRACE (opening);
        EditorView editor (host, instance, window.getHandle());

        for (int i = 0; i < 20; ++i)
        {
            instance.process (blockSize);
            host.pump (50ms);
        }

        ASSERT_GT (host.getRunLoop().numberOfRegistrations(), withoutEditor)
            << "the open editor never used the host's run loop, so this test shows nothing";

        editor.close (GetParam().order);

        // The host may destroy its window's run loop as soon as the view is gone from it.
        EXPECT_EQ (host.getRunLoop().numberOfRegistrations(), withoutEditor)
            << "the closed editor left event handlers or timers in the host's run loop";
    }

    // Audio and the UI thread keep running after the editor has gone.
    instance.process (blockSize);
    host.pump (100ms);
}

TEST_P (EditorClosing, LeavesAnotherOpenEditorInTheHostsRunLoop)
{
    auto& first = keep (makeRunningInstance());
    auto& second = keep (makeRunningInstance());
    const X11ParentWindow firstWindow (478, 582), secondWindow (478, 582);

    const auto withoutEditors = host.getRunLoop().numberOfRegistrations();

    EditorView stillOpen (host, second, secondWindow.getHandle());

    {
        EditorView closing (host, first, firstWindow.getHandle());
        host.pump (200ms);

        ASSERT_GT (host.getRunLoop().numberOfRegistrations(), withoutEditors)
            << "the open editors never used the host's run loop, so this test shows nothing";

        closing.close (GetParam().order);
    }

    // Both views share the plug-in's event handlers and the host's run loop: the
    // editor still open must keep being served by that loop.
    EXPECT_GT (host.getRunLoop().numberOfRegistrations(), withoutEditors)
        << "closing one editor took the other's event handlers out of the host's run loop";
}

/** Waits, without running the host's loop, until the GLX thread check has seen
    more than `count` contexts made current. False after twenty seconds. */
bool waitForContextsBound (int count)
{
    for (int waited = 0; waited < 20000; waited += 5)
    {
        if (test::glxContextsBound() > count)
            return true;

        std::this_thread::sleep_for (5ms);
    }

    return false;
}

// The plug-in's editors share one render thread. An editor closed after that
// thread has set up its GL context, but before its first frame, must take the
// context away from that thread before it destroys it: the thread's next frame,
// for an editor still open, would otherwise start from the freed context.
TEST_P (EditorClosing, BeforeItsFirstFrameLeavesAnotherEditorDrawing)
{
    ASSERT_GE (test::glxContextsBound(), 0) << "this test needs the GLX thread check preloaded (ORVANE_XVFB_PRELOAD)";

    auto& first = keep (makeRunningInstance());
    auto& second = keep (makeRunningInstance());
    const X11ParentWindow firstWindow (478, 582), secondWindow (478, 582);
    const auto boundBefore = test::glxContextsBound();

    // The host's loop does not run from the opening to the close, so the first
    // frame, which needs the message thread, cannot come in between; the close
    // waits only until the render thread has made the new context current.
    auto closing = std::make_unique<EditorView> (host, first, firstWindow.getHandle());
    ASSERT_TRUE (waitForContextsBound (boundBefore)) << "the render thread never set up the opened editor's context";

    EditorView stillOpen (host, second, secondWindow.getHandle());
    closing->close (GetParam().order);
    closing.reset();

    // The render thread's next context is the open editor's.
    host.pump (20000ms, [&] { return test::glxContextsBound() > boundBefore + 1; });
    ASSERT_GT (test::glxContextsBound(), boundBefore + 1) << "the render thread never set up the editor still open";

    clickAt (host, second, secondWindow, abSwitchX, abSwitchY);
    host.pump (1000ms, [&] { return second.shown ("ab") > 0.5; });
    EXPECT_NEAR (second.shown ("ab"), 1.0, 1e-6) << "the editor still open no longer takes the host's events";
}

const Closing closings[] = {
    { "FrameClearedBeforeRemoved", EditorView::ClosingOrder::frameClearedFirst },
    { "RemovedBeforeFrameCleared", EditorView::ClosingOrder::removedFirst },
};

INSTANTIATE_TEST_SUITE_P (Orvane, EditorClosing, ::testing::ValuesIn (closings),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
using EditorReframing = StrictHostTest;

// Some hosts clear an open view's frame and set it again while the view stays
// attached; the editor must go on being served by the frame's run loop.
TEST_F (EditorReframing, KeepsTheEditorInTheHostsRunLoop)
{
    auto& instance = keep (makeRunningInstance());
    const X11ParentWindow window (478, 582);
    const auto withoutEditor = host.getRunLoop().numberOfRegistrations();

    EditorView editor (host, instance, window.getHandle());
    runAWhile (host, instance);
    const auto withEditor = host.getRunLoop().numberOfRegistrations();
    ASSERT_GT (withEditor, withoutEditor) << "the open editor never used the host's run loop, so this test shows nothing";

    editor.reframe();
    runAWhile (host, instance);
    EXPECT_EQ (host.getRunLoop().numberOfRegistrations(), withEditor) << "the re-framed editor left the host's run loop";

    // Only a run loop that still serves the editor brings it the click.
    clickAt (host, instance, window, abSwitchX, abSwitchY);
    host.pump (1000ms, [&] { return instance.shown ("ab") > 0.5; });
    EXPECT_NEAR (instance.shown ("ab"), 1.0, 1e-6) << "the re-framed editor no longer takes the host's events";

    editor.close (EditorView::ClosingOrder::removedFirst);
    EXPECT_EQ (host.getRunLoop().numberOfRegistrations(), withoutEditor)
        << "the closed editor left event handlers or timers in the host's run loop";
}

TEST_F (EditorReframing, LeavesAnotherOpenEditorInTheHostsRunLoop)
{
    auto& first = keep (makeRunningInstance());
    auto& second = keep (makeRunningInstance());
    const X11ParentWindow secondWindow (478, 582);

    EditorView stillOpen (host, second, secondWindow.getHandle());
    runAWhile (host, second);
    const auto withOneEditor = host.getRunLoop().numberOfRegistrations();

    {
        const X11ParentWindow firstWindow (478, 582);
        EditorView reframed (host, first, firstWindow.getHandle());
        runAWhile (host, first);
        reframed.reframe();
        runAWhile (host, first);
        reframed.close (EditorView::ClosingOrder::removedFirst);
    }

    EXPECT_EQ (host.getRunLoop().numberOfRegistrations(), withOneEditor)
        << "closing the re-framed editor took the other's event handlers out of the host's run loop";

    clickAt (host, second, secondWindow, abSwitchX, abSwitchY);
    host.pump (1000ms, [&] { return second.shown ("ab") > 0.5; });
    EXPECT_NEAR (second.shown ("ab"), 1.0, 1e-6) << "the editor still open no longer takes the host's events";
}

//==============================================================================
/** A click on one of the editor's switches, at a point in editor pixels. */
struct SwitchClick
{
    const char* name;
    int x, y;
    const char* parameterId;
    double valueAfter;
};

void PrintTo (const SwitchClick& click, std::ostream* out) { *out << click.name; }

class EditorClicks : public StrictHostTest, public ::testing::WithParamInterface<SwitchClick> {};

// A click is a person's edit: hosts record automation only between beginEdit and
// endEdit, so the host must get the switch's edit inside such a bracket.
TEST_P (EditorClicks, ReachTheHostAsABracketedEdit)
{
    const auto& click = GetParam();
    auto& instance = keep (makeRunningInstance());
    const X11ParentWindow window (478, 582);
    EditorView editor (host, instance, window.getHandle());

    runAWhile (host, instance);   // the editor's window is mapped and takes events
    const auto editsBefore = instance.numberOfEditsFromThePlugIn();

    clickAt (host, instance, window, click.x, click.y);
    host.pump (1000ms, [&] { return std::abs (instance.shown (click.parameterId) - click.valueAfter) < 1e-6; });
    runAWhile (host, instance);

    ASSERT_GT (instance.numberOfEditsFromThePlugIn(), editsBefore) << "the click never reached the host as an edit";
    EXPECT_NEAR (instance.shown (click.parameterId), click.valueAfter, 1e-6) << "the host did not take the click's edit";
    EXPECT_FALSE (instance.isEditOpen (click.parameterId)) << "the click left its edit open";

    editor.close (EditorView::ClosingOrder::removedFirst);
}

// Positions from the editor's layout: the switches at the bottom, the low band's
// mute button in its row above the crossover strip.
const SwitchClick switchClicks[] = {
    { "ABSwitch", abSwitchX, abSwitchY, "ab", 1.0 },
    { "QualitySwitch", 365, 530, "oversampling", 0.0 },
    { "LowBandMute", 100, 31, "b0mute", 1.0 },
};

INSTANTIATE_TEST_SUITE_P (Orvane, EditorClicks, ::testing::ValuesIn (switchClicks),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace orvane::strict
