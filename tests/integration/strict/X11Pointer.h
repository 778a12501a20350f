#pragma once

typedef struct _XDisplay Display;

namespace orvane::strict
{

/** The display's real pointer, moved and clicked through the XTest extension, so
    that a plug-in's window gets the same events as from a person's mouse.
    Throws when there is no display or it lacks XTest. */
class X11Pointer
{
public:
    X11Pointer();
    ~X11Pointer();

    X11Pointer (const X11Pointer&) = delete;
    X11Pointer& operator= (const X11Pointer&) = delete;

    /** Moves the pointer to (x, y) inside the window with this handle. */
    void moveTo (void* windowHandle, int x, int y);

    void pressLeftButton();
    void releaseLeftButton();

private:
    Display* display = nullptr;
};

} // namespace orvane::strict
