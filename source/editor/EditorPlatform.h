#pragma once

#include "WebPageLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{

/** The editor's few calls that reach outside the plug-in: the web browser and the
    mouse pointer. Tests put their own in place so that nothing starts a browser or
    moves the real pointer. Message thread only. */
class EditorPlatform
{
public:
    virtual ~EditorPlatform() = default;

    /** Starts opening the page in the desktop's browser and returns at once. */
    virtual void openWebPage (const juce::URL& url) = 0;

    /** The addresses of the pages that turned out not to open since the last call. */
    virtual juce::StringArray takeUnopenedWebPages() = 0;

    virtual void setMousePosition (juce::Point<int> screenPosition) = 0;
    virtual void enableUnboundedMouseMovement (const juce::MouseEvent& event, bool enable) = 0;

    /** The desktop's calls, used by the plug-in. On Linux and the BSDs, pages open
        through webPageOpener (xdg-open, searched on the PATH); tests name another. */
    static std::unique_ptr<EditorPlatform> createDefault (const juce::String& webPageOpener = WebPageLauncher::defaultOpener);
};

} // namespace orvane
