#include "EditorPlatform.h"

namespace orvane
{

namespace
{
    class JuceEditorPlatform final : public EditorPlatform
    {
    public:
        void openWebPage (const juce::URL& url) override
        {
            url.launchInDefaultBrowser();
        }

        void setMousePosition (juce::Point<int> screenPosition) override
        {
            juce::Desktop::setMousePosition (screenPosition);
        }

        void enableUnboundedMouseMovement (const juce::MouseEvent& event, bool enable) override
        {
            event.source.enableUnboundedMouseMovement (enable);
        }
    };
}

std::unique_ptr<EditorPlatform> EditorPlatform::createDefault()
{
    return std::make_unique<JuceEditorPlatform>();
}

} // namespace orvane
