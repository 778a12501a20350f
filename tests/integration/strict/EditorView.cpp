/*
 * Opens a plug-in editor in the host's X11 window and closes it in either order hosts use. The
 * constructor creates the view and a PlugFrame, each held by one owned reference, checks the
 * platform type, sets the frame and then attaches. attached records whether the view still owes a
 * removed(), and the destructor closes only a view a test left open.
 */
#include "EditorView.h"

#include <stdexcept>

namespace orvane::strict
{

using namespace Steinberg;

EditorView::EditorView (StrictHost& host, StrictInstance& instance, void* parentWindow)
    : view (owned (instance.getController().createView (Vst::ViewType::kEditor))),
      frame (owned (new PlugFrame (host.getRunLoop(), host.getThreadCheck())))
{
    if (view == nullptr)
        throw std::runtime_error ("the controller made no editor view");

    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw std::runtime_error ("the editor cannot embed in an X11 window");

    // The frame is set before attached, so the view has it from its first moment in the window.
    view->setFrame (frame);

    if (view->attached (parentWindow, kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw std::runtime_error ("the editor refused the host's window");

    attached = true;
}

EditorView::~EditorView()
{
    if (attached)
        close (ClosingOrder::removedFirst);
}

void EditorView::close (ClosingOrder order)
{
    if (order == ClosingOrder::frameClearedFirst)
        view->setFrame (nullptr);

    view->removed();

    if (order == ClosingOrder::removedFirst)
        view->setFrame (nullptr);

    // Cleared so that the destructor does not close a view a second time.
    attached = false;
}

void EditorView::reframe()
{
    // Cleared first, so the view sees the frame leave and come back rather than a plain
    // replacement.
    view->setFrame (nullptr);
    view->setFrame (frame);
}

} // namespace orvane::strict
