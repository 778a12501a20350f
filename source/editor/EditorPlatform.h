#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orvane
{

/** The editor's few calls that reach outside the plug-in: the web browser and the
    mouse pointer. Tests put their own in place so that nothing starts a browser or
    moves the real pointer. */
class EditorPlatform
{
public:
    virtual ~EditorPlatform() = default;

    virtual void openWebPage (const juce::URL& url) = 0;
    virtual void setMousePosition (juce::Point<int> screenPosition) = 0;
    virtual void enableUnboundedMouseMovement (const juce::MouseEvent& event, bool enable) = 0;

    /** The JUCE calls, used by the plug-in. */
    static std::unique_ptr<EditorPlatform> createDefault();
};

} // namespace orvane
