#include "processor/MessageLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

// Built with -fsanitize=thread: a race on the ring or the text fails the run even
// when the checks below happen to pass.
TEST (MessageLogConcurrency, AppendsFromSeveralThreadsWhileTheTextIsRead)
{
    constexpr int numWriters = 4;
    constexpr int messagesPerWriter = 500;

    orvane::MessageLog log;
    std::atomic<bool> writing { true };
    std::atomic<int> badReads { 0 };

    std::thread reader ([&]
    {
        while (writing)
        {
            const auto text = log.getText();

            if (text.isNotEmpty() && text.length() - text.removeCharacters ("\n").length() != orvane::MessageLog::numLines - 1)
                ++badReads;
        }
    });

    std::vector<std::thread> writers;

    for (int w = 0; w < numWriters; ++w)
        writers.emplace_back ([&log, w]
        {
            for (int i = 0; i < messagesPerWriter; ++i)
                log.addMessage ("writer " + juce::String (w) + " message " + juce::String (i));
        });

    for (auto& writer : writers)
        writer.join();

    writing = false;
    reader.join();

    EXPECT_EQ (badReads.load(), 0);

    // No message may be lost or doubled: the ring holds 20 distinct lines, and each
    // writer's lines keep the order in which that writer added them.
    const auto lines = juce::StringArray::fromTokens (log.getText(), "\n", {});
    ASSERT_EQ (lines.size(), orvane::MessageLog::numLines);

    std::map<int, int> lastIndexOfWriter;
    juce::StringArray seen;

    for (const auto& line : lines)
    {
        const auto message = line.fromFirstOccurrenceOf (" ", false, false);
        ASSERT_TRUE (message.startsWith ("writer ")) << line;
        EXPECT_FALSE (seen.contains (message)) << line;
        seen.add (message);

        const auto writer = message.fromFirstOccurrenceOf ("writer ", false, false).getIntValue();
        const auto index = message.fromLastOccurrenceOf (" ", false, false).getIntValue();
        const auto previous = lastIndexOfWriter.find (writer);

        if (previous != lastIndexOfWriter.end())
            EXPECT_GT (index, previous->second) << line;

        lastIndexOfWriter[writer] = index;
    }
}
