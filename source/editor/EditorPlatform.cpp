/*
 * Supplies the desktop version of EditorPlatform. Page requests go to a WebPageLauncher built from
 * the opener name, which also collects the pages that failed to open, and the pointer calls go
 * straight to JUCE's Desktop and to the event's mouse source.
 */
#include "EditorPlatform.h"

namespace orvane
{

namespace
{
    class DesktopEditorPlatform final : public EditorPlatform
    {
    public:
        explicit DesktopEditorPlatform (const juce::String& webPageOpener) : launcher (webPageOpener) {}

        void openWebPage (const juce::URL& url) override
        {
            // Passing true keeps the URL's query parameters in the address handed to the launcher.
            launcher.open (url.toString (true));
        }

        juce::StringArray takeUnopenedWebPages() override
        {
            return launcher.takeFailures();
        }

        void setMousePosition (juce::Point<int> screenPosition) override
        {
            juce::Desktop::setMousePosition (screenPosition);
        }

        void enableUnboundedMouseMovement (const juce::MouseEvent& event, bool enable) override
        {
            event.source.enableUnboundedMouseMovement (enable);
        }

    private:
        WebPageLauncher launcher;
    };
}

std::unique_ptr<EditorPlatform> EditorPlatform::createDefault (const juce::String& webPageOpener)
{
    return std::make_unique<DesktopEditorPlatform> (webPageOpener);
}

} // namespace orvane
