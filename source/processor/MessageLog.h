#pragma once

#include "LogTextRenderer.h"

#include <mutex>

namespace orvane
{

/** The processor's in-memory log: the last 20 messages, each stamped with the
    local time, which the editor draws over its bottom-left corner.

    Messages may be added from any thread, also while the render thread is drawing
    the log; the one lock guards the ring and the joined text alike.
*/
class MessageLog
{
public:
    static constexpr int numLines = 20;

    MessageLog() = default;

    /** Replaces the oldest line with "H:MM:SS message" in local time. */
    void addMessage (const juce::String& message);

    /** The 20 lines joined oldest first with "\n", or empty before the first message. */
    juce::String getText() const;

    /** The time as the log stamps it: 24-hour clock, hours without a leading zero. */
    static juce::String formatTimeStamp (juce::Time time);

    /** Render thread, with the context current: builds the text renderer with the
        built-in glyph atlas for a drawing area of width x height pixels.
    */
    void initialiseGL (juce::OpenGLContext* context, int width, int height);

    /** Render thread: draws the log with its newest line at the bottom-left corner. */
    void render();

    /** Render thread, with the same context current as in initialiseGL(). */
    void releaseGL();

private:
    LogTextRenderer textRenderer;
    juce::String lines[numLines];
    int nextLine = 0;
    mutable std::mutex lock;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE (MessageLog)
};

} // namespace orvane
