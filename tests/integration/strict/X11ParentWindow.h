#pragma once

#include <string>

typedef struct _XDisplay Display;

namespace orvane::strict
{

/** A host's top-level window on the X display, into which a plug-in embeds its
    editor. Throws when there is no display. */
class X11ParentWindow
{
public:
    X11ParentWindow (int width, int height);
    ~X11ParentWindow();

    X11ParentWindow (const X11ParentWindow&) = delete;
    X11ParentWindow& operator= (const X11ParentWindow&) = delete;

    /** The window's id, as IPlugView::attached takes it for X11EmbedWindowID. */
    void* getHandle() const     { return reinterpret_cast<void*> (window); }

private:
    Display* display = nullptr;
    unsigned long window = 0;
};

} // namespace orvane::strict
