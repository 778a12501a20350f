#pragma once

#include <juce_graphics/juce_graphics.h>

struct _XDisplay;

namespace orvane::host
{

/** A connection of the host's own to the X server named by DISPLAY, to read windows
    back from it. JUCE keeps its connection to itself, but window ids are the same
    on every connection to a server. Message thread only.
*/
class XDisplayConnection
{
public:
    /** Throws HostError "<user> needs an X display (...)" when DISPLAY is not set or
        its server cannot be reached.
    */
    explicit XDisplayConnection (const juce::String& user);
    ~XDisplayConnection();

    /** True once the window is mapped and every ancestor of it too: only then does
        the server have its pixels.
    */
    bool isViewable (void* nativeWindow) const;

    /** The pixels of `area`, in the window's own pixels, as the server shows them,
        child windows included (such as a plug-in's embedded view). The area must lie
        on screen and nothing else may cover it. Throws HostError when it cannot be read.
    */
    juce::Image capture (void* nativeWindow, juce::Rectangle<int> area) const;

private:
    _XDisplay* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XDisplayConnection)
};

} // namespace orvane::host
