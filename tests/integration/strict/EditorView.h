#pragma once

#include "PlugFrame.h"
#include "StrictInstance.h"

namespace orvane::strict
{

/** A plug-in's editor view embedded in a host window, opened as hosts open one:
    createView ("editor"), the X11 platform type checked, the host's frame set,
    then attached to the window.
*/
class EditorView
{
public:
    /** Opens the view; throws if the plug-in offers none for X11 or refuses the window. */
    EditorView (StrictHost& host, StrictInstance& instance, void* parentWindow);

    /** Closes the view if a test has not: removed(), then the frame cleared. */
    ~EditorView();

    /** The ways hosts close a view. Steinberg's editorhost clears the frame first. */
    enum class ClosingOrder { frameClearedFirst, removedFirst };

    void close (ClosingOrder order);

    /** Clears the view's frame and sets it again while the view stays attached,
        as hosts do that hand an open view its frame anew. */
    void reframe();

    Steinberg::IPlugView& getView()  { return *view; }

private:
    Steinberg::IPtr<Steinberg::IPlugView> view;
    Steinberg::IPtr<PlugFrame> frame;
    bool attached = false;
};

} // namespace orvane::strict
