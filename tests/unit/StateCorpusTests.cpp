/*
 * Replays each file of the fuzzer's seed corpus directory through fuzz::checkStateRestore as its
 * own parameterised test, which passes when the check returns an empty string. A second test fails
 * when the directory yields no files, since the suite would then have nothing to run.
 */
#include "../../fuzz/StateRestoreCheck.h"

#include <gtest/gtest.h>

#ifndef ORVANE_STATE_CORPUS
 #error "ORVANE_STATE_CORPUS must name the fuzzer's seed corpus directory"
#endif

namespace orvane::test
{
namespace
{

std::vector<std::string> corpusFiles()
{
    auto files = juce::File (ORVANE_STATE_CORPUS).findChildFiles (juce::File::findFiles, false);
    // Sorting keeps the test order and names the same from run to run.
    files.sort();

    std::vector<std::string> paths;

    for (const auto& file : files)
        paths.push_back (file.getFullPathName().toStdString());

    return paths;
}

class StateCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P (StateCorpus, RestoresSafely)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (juce::File (GetParam()).loadFileAsData (bytes));
    EXPECT_EQ (fuzz::checkStateRestore (bytes.getData(), bytes.getSize()), "");
}

TEST (StateCorpusFiles, AreFound)
{
    EXPECT_FALSE (corpusFiles().empty()) << "no seeds in " << ORVANE_STATE_CORPUS;
}

INSTANTIATE_TEST_SUITE_P (Seeds, StateCorpus, ::testing::ValuesIn (corpusFiles()),
                          [] (const auto& test)
                          {
                              // Test names must be identifiers, so dashes, dots and spaces in seed
                              // names become underscores.
                              return juce::File (test.param).getFileNameWithoutExtension().replaceCharacters ("-. ", "___").toStdString();
                          });

} // namespace
} // namespace orvane::test
