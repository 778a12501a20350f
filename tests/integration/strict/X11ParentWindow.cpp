/*
 * Opens its own connection to the default X display and maps a plain black window of the given
 * size at the root window's top-left, destroyed with the object.
 */
#include "X11ParentWindow.h"

#include <X11/Xlib.h>

#include <stdexcept>

namespace orvane::strict
{

X11ParentWindow::X11ParentWindow (int width, int height)
{
    display = XOpenDisplay (nullptr);

    if (display == nullptr)
        throw std::runtime_error ("no X display to open an editor on");

    const auto screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned) width, (unsigned) height, 0,
                                  BlackPixel (display, screen), BlackPixel (display, screen));
    XMapWindow (display, window);
    // Waits until the server has handled the map, so a plug-in can embed into the window at once.
    XSync (display, False);
}

X11ParentWindow::~X11ParentWindow()
{
    XDestroyWindow (display, window);
    XCloseDisplay (display);
}

} // namespace orvane::strict
