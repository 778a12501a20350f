#include "MessageLog.h"

#include <BinaryData.h>

#include <sstream>

namespace orvane
{

juce::String MessageLog::formatTimeStamp (juce::Time time)
{
    return time.toString (false, true, true, true);
}

void MessageLog::addMessage (const juce::String& message)
{
    // The whole update is locked, not just the final assignment: otherwise two
    // threads adding at once could write the same slot and lose a message.
    const std::lock_guard<std::mutex> guard (lock);

    lines[nextLine] = formatTimeStamp (juce::Time::getCurrentTime()) + " " + message;
    nextLine = (nextLine + 1) % numLines;

    std::ostringstream joined;

    for (int i = 0; i < numLines; ++i)
    {
        if (i > 0)
            joined << '\n';

        joined << lines[(nextLine + i) % numLines].toStdString();
    }

    const auto bytes = joined.str();
    text = juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::String MessageLog::getText() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return text;
}

void MessageLog::initialiseGL (juce::OpenGLContext* context, int width, int height)
{
    jassert (context != nullptr);

    // Not through JUCE's image cache, as for the editor's textures.
    textRenderer.initialiseGL (*context, width, height,
                               juce::ImageFileFormat::loadFrom (BinaryData::selector_png,
                                                                (size_t) BinaryData::selector_pngSize));
}

void MessageLog::render()
{
    // Held for the whole drawing, so a message added meanwhile waits for the frame.
    const std::lock_guard<std::mutex> guard (lock);
    textRenderer.drawText (text, 0.01f, 0.01f, 0.0f, 1.0f);
}

void MessageLog::releaseGL()
{
    textRenderer.releaseGL();
}

} // namespace orvane
