/*
 * Drives the default X display's pointer through a connection of its own, checking for XTest up
 * front; every move and button event is synced to the server before the call returns.
 */
#include "X11Pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace orvane::strict
{

X11Pointer::X11Pointer()
{
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        throw std::runtime_error ("no X display to click on");

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (! XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        // A throwing constructor does not run the destructor, so the connection is closed here.
        XCloseDisplay (display);
        throw std::runtime_error ("the X display has no XTest extension");
    }
}

X11Pointer::~X11Pointer()
{
    XCloseDisplay (display);
}

void X11Pointer::moveTo (void* windowHandle, int x, int y)
{
    const auto window = (Window) reinterpret_cast<unsigned long> (windowHandle);
    const auto screen = DefaultScreen (display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTestFakeMotionEvent takes screen coordinates, so the point inside the window is first
    // translated into root-window coordinates.
    XTranslateCoordinates (display, window, RootWindow (display, screen), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (display, screen, rootX, rootY, CurrentTime);
    XSync (display, False);
}

void X11Pointer::pressLeftButton()
{
    XTestFakeButtonEvent (display, Button1, True, CurrentTime);
    XSync (display, False);
}

void X11Pointer::releaseLeftButton()
{
    XTestFakeButtonEvent (display, Button1, False, CurrentTime);
    XSync (display, False);
}

} // namespace orvane::strict
