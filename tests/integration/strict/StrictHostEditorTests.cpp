// The built Orvane.vst3's editor in the strict host's window, opened and closed
// as hosts do. Needs an X display: run it under tools/xvfb-juce.sh.

#include "EditorView.h"
#include "StrictHostFixture.h"
#include "X11ParentWindow.h"

namespace orvane::strict
{
namespace
{

using namespace std::chrono_literals;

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

const Closing closings[] = {
    { "FrameClearedBeforeRemoved", EditorView::ClosingOrder::frameClearedFirst },
    { "RemovedBeforeFrameCleared", EditorView::ClosingOrder::removedFirst },
};

INSTANTIATE_TEST_SUITE_P (Orvane, EditorClosing, ::testing::ValuesIn (closings),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace orvane::strict
