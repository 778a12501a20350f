/*
 * Opens a separate Xlib connection for reading editor windows back as JUCE images. isViewable and
 * capture both look the window up by id; capture checks that the window is mapped and the area
 * fits, grabs the area as a ZPixmap XImage, and converts each pixel to RGB with per-channel masks
 * taken from that image. The constructor calls XInitThreads before opening the connection, and the
 * destructor closes it.
 */
#include "XDisplayConnection.h"
#include "HostError.h"

#include <cstdlib>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orvane::host
{

namespace
{
    /** One colour channel of a true-colour pixel value, scaled to 0..255. */
    class Channel
    {
    public:
        explicit Channel (unsigned long channelMask) : mask (channelMask)
        {
            // Counts the mask's trailing zero bits so the channel can be shifted down to bit 0:
            // mask 0xff0000 gives shift 16 and maximum 0xff.
            for (auto m = channelMask; m != 0 && (m & 1) == 0; m >>= 1)
                ++shift;

            maximum = mask >> shift;
        }

        juce::uint8 operator() (unsigned long pixel) const
        {
            // Scales the channel's range to 0..255: with a 5-bit mask the maximum is 31, so a raw
            // 31 maps to 255 and 16 to 131.
            return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
        }

    private:
        unsigned long mask;
        int shift = 0;
        unsigned long maximum = 1;
    };

    Window toWindow (void* nativeWindow)
    {
        // The native handle is turned back into an X window id through a pointer-sized integer.
        return (Window) (juce::pointer_sized_uint) nativeWindow;
    }
}

XDisplayConnection::XDisplayConnection (const juce::String& user)
{
    const auto* name = std::getenv ("DISPLAY");

    // An unset DISPLAY and an empty one both count as no display.
    if (name == nullptr || *name == 0)
        throw HostError (user + " needs an X display (DISPLAY is not set)");

    // JUCE talks to the server from its OpenGL render thread as well.
    XInitThreads();
    display = XOpenDisplay (name);

    if (display == nullptr)
        throw HostError (user + " needs an X display (cannot open display '" + name + "')");
}

XDisplayConnection::~XDisplayConnection()
{
    // A failed open throws from the constructor, so this destructor only runs with an open
    // connection.
    XCloseDisplay (display);
}

bool XDisplayConnection::isViewable (void* nativeWindow) const
{
    XWindowAttributes attributes;

    // A null handle answers false without asking the server, and a zero status from
    // XGetWindowAttributes also counts as not viewable.
    return nativeWindow != nullptr
        && XGetWindowAttributes (display, toWindow (nativeWindow), &attributes) != 0
        && attributes.map_state == IsViewable;
}

juce::Image XDisplayConnection::capture (void* nativeWindow, juce::Rectangle<int> area) const
{
    XWindowAttributes attributes;

    if (nativeWindow == nullptr || XGetWindowAttributes (display, toWindow (nativeWindow), &attributes) == 0
         || attributes.map_state != IsViewable)
        throw HostError ("cannot read the window back: it is not shown");

    // The area is in window coordinates from 0,0, so it must lie inside the window's size: 800 x
    // 600 at 0,0 fits an 800 x 600 window, but shifted one pixel right it does not.
    if (area.isEmpty() || ! juce::Rectangle<int> (attributes.width, attributes.height).contains (area))
        throw HostError ("cannot read the window back: the area lies outside it");

    const auto destroy = [] (XImage* image) { XDestroyImage (image); };
    // The unique_ptr frees the XImage with XDestroyImage on every exit, including the throws
    // below.
    const std::unique_ptr<XImage, decltype (destroy)> image (XGetImage (display, toWindow (nativeWindow),
                                                                         area.getX(), area.getY(),
                                                                         (unsigned int) area.getWidth(),
                                                                         (unsigned int) area.getHeight(),
                                                                         AllPlanes, ZPixmap),
                                                              destroy);
    if (image == nullptr)
        throw HostError ("cannot read the window back: the X server refused (is it partly off screen?)");

    // A zero mask means no true-colour layout; it would also leave a Channel with a maximum of
    // zero to divide by.
    if (image->red_mask == 0 || image->green_mask == 0 || image->blue_mask == 0)
        throw HostError ("cannot read the window back: the display does not use true colour");

    const Channel red (image->red_mask), green (image->green_mask), blue (image->blue_mask);
    // The image is not cleared, since every pixel is set below.
    juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // XGetPixel deals with the image's byte order and bits per pixel, so only the masks
            // need to be read here.
            const auto pixel = XGetPixel (image.get(), x, y);
            pixels.setPixelColour (x, y, juce::Colour (red (pixel), green (pixel), blue (pixel)));
        }
    }

    return result;
}

} // namespace orvane::host
