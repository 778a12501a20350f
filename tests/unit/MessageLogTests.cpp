/*
 * Unit tests for orvane::MessageLog's text and time stamps. The text is a fixed window of numLines
 * lines: blank lines pad the top until it fills, messages run oldest first, and there is no
 * trailing newline. Each line is a local-time stamp, one space, then the message exactly as given.
 * formatTimeStamp uses the 24-hour clock as H:MM:SS with no leading hour zero.
 */
#include "processor/MessageLog.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{

juce::StringArray splitLines (const juce::String& text)
{
    return juce::StringArray::fromTokens (text, "\n", {});
}

// Only the first space ends the stamp, so a message that contains spaces comes back whole.
juce::String messageOf (const juce::String& line)
{
    return line.fromFirstOccurrenceOf (" ", false, false);
}

} // namespace

TEST (MessageLogText, IsEmptyBeforeTheFirstMessage)
{
    orvane::MessageLog log;
    EXPECT_TRUE (log.getText().isEmpty());
}

TEST (MessageLogText, KeepsTheLastTwentyMessagesOldestFirst)
{
    struct Case { int messagesAdded; int emptyLines; int firstKept; };

    // Worked rows: after 21 messages, message 1 has dropped out and message 2 is the oldest kept;
    // after 45 messages, 45 - 20 + 1 = 26 is the oldest kept.
    const Case cases[] = {
        { 1,  19, 1 },
        { 19, 1,  1 },
        { 20, 0,  1 },
        { 21, 0,  2 },
        { 45, 0,  26 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.messagesAdded);
        orvane::MessageLog log;

        for (int i = 1; i <= c.messagesAdded; ++i)
            log.addMessage ("message " + juce::String (i));

        const auto text = log.getText();
        EXPECT_FALSE (text.endsWith ("\n"));

        const auto lines = splitLines (text);
        ASSERT_EQ (lines.size(), orvane::MessageLog::numLines);

        for (int i = 0; i < c.emptyLines; ++i)
            EXPECT_TRUE (lines[i].isEmpty()) << i;

        for (int i = c.emptyLines; i < lines.size(); ++i)
            EXPECT_EQ (messageOf (lines[i]), "message " + juce::String (c.firstKept + i - c.emptyLines));
    }
}

TEST (MessageLogText, KeepsTheMessageBytesAsGiven)
{
    orvane::MessageLog log;
    const auto withNewline = juce::String ("first half\nsecond half");
    const auto nonAscii = juce::String (juce::CharPointer_UTF8 ("Fehler \xc3\xa9\xe2\x82\xac\t\r end"));

    log.addMessage (withNewline);
    log.addMessage (nonAscii);

    const auto text = log.getText();
    // Twenty lines are joined by 19 newlines, and the newline inside the first message adds one
    // more, making numLines.
    EXPECT_EQ (text.length() - text.removeCharacters ("\n").length(), orvane::MessageLog::numLines);
    EXPECT_TRUE (text.contains (" first half\nsecond half\n"));
    EXPECT_TRUE (text.endsWith (" " + nonAscii));
}

TEST (MessageLogTimeStamp, UsesTheTwentyFourHourClockWithoutALeadingHourZero)
{
    struct Case { int hours, minutes, seconds; const char* expected; };

    const Case cases[] = {
        { 9,  7,  5,  "9:07:05" },
        { 0,  0,  0,  "0:00:00" },
        { 12, 0,  9,  "12:00:09" },
        { 13, 5,  0,  "13:05:00" },
        { 23, 59, 59, "23:59:59" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orvane::MessageLog::formatTimeStamp (juce::Time (2024, 4, 17, c.hours, c.minutes, c.seconds, 0, true)),
                   c.expected);
}

TEST (MessageLogTimeStamp, StampsEachLineWithTheLocalTimeAndOneBlank)
{
    orvane::MessageLog log;

    const auto before = juce::Time::getCurrentTime();
    log.addMessage ("restore failed");
    const auto after = juce::Time::getCurrentTime();

    // The newest message is always on the last line.
    const auto line = splitLines (log.getText())[orvane::MessageLog::numLines - 1];
    const std::regex format ("(1?[0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9] restore failed");
    EXPECT_TRUE (std::regex_match (line.toStdString(), format)) << line;

    const auto stamp = line.upToFirstOccurrenceOf (" ", false, false);
    // The clock may tick between the two readings, so either stamp is accepted.
    EXPECT_TRUE (stamp == orvane::MessageLog::formatTimeStamp (before)
                 || stamp == orvane::MessageLog::formatTimeStamp (after)) << stamp;
}
