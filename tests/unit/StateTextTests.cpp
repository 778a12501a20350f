/*
 * Checks the saved state text against a layout built here line by line, apart from the writer:
 * three header lines (version, A/B selection, program index), the preset A and preset B blocks,
 * twelve switch lines, the oversampling line and twenty program blocks. Writer tests compare the
 * processor's saved bytes with that layout. Number tests round-trip floats through writeStateText
 * and readStateText. A parameterised reader suite feeds setStateInformation re-encoded, damaged
 * and out-of-range variants of one sample state, and checks what was applied and which single
 * message was logged.
 */
#include "ProcessorFixture.h"
#include "SavedStateHelpers.h"
#include "processor/state/StateText.h"

#include <clocale>
#include <cstring>
#include <functional>
#include <limits>
#include <locale>

namespace orvane::test
{
namespace
{

//==============================================================================
// The saved text as the layout describes it, built line by line without the writer.

using Lines = std::vector<std::string>;

constexpr int presetALine = 4, presetBLine = 44, versionLine = 1, abLine = 2, programIndexLine = 3;
constexpr int oversamplingLine = 96;
int switchLine (int band, int which)  { return 84 + 3 * band + which; }   // which: 0 mute, 1 solo, 2 bypass
int programLine (int program)         { return 97 + 40 * program; }

/** The ids a preset block holds, in its order: the parameter layout without the switches. */
const juce::StringArray& presetBlockIds()
{
    // Built once on first use; the ids keep the order of ParameterIds::all(), which is the order
    // the block's lines follow.
    static const auto ids = []
    {
        juce::StringArray result;

        // Ids ending in mute, solo or bypass are switch lines outside the preset blocks, as are
        // oversampling and ab.
        for (const auto& id : ParameterIds::all())
            if (! (id.endsWith ("mute") || id.endsWith ("solo") || id.endsWith ("bypass") || id == "oversampling" || id == "ab"))
                result.add (id);

        return result;
    }();

    return ids;
}

/** The text line of a parameter's value in the preset block that starts on firstLine. */
int lineOf (int firstLine, const juce::String& id)
{
    // The id must belong to a preset block; otherwise indexOf gives -1 and the line would land one
    // before the block.
    jassert (presetBlockIds().contains (id));
    return firstLine + presetBlockIds().indexOf (id);
}

Lines defaultPresetBlock()
{
    Lines block;

    for (const auto& id : presetBlockIds())
    {
        // The crossover id's second character is its number: b1cross defaults to 0.25, b2cross to
        // 0.5 and b3cross to 0.75. Every type and module value defaults to 0.
        if (id.endsWith ("cross"))     block.push_back (id[1] == '1' ? "0.25" : id[1] == '2' ? "0.5" : "0.75");
        else if (id.endsWith ("gain")) block.push_back ("0.5");
        else if (id == "wet")          block.push_back ("1");
        else                           block.push_back ("0");
    }

    return block;
}

// Builds the text a new instance writes: the header 1, 0, 0, then 2 + numPrograms copies of the
// default block, with twelve cleared switches and oversampling on inserted right after the second
// copy, preset B.
Lines defaultLines (int numPrograms = 20)
{
    Lines lines { "1", "0", "0" };
    const auto block = defaultPresetBlock();

    for (int p = 0; p < 2 + numPrograms; ++p)
    {
        lines.insert (lines.end(), block.begin(), block.end());

        if (p == 1)
        {
            lines.insert (lines.end(), 12, "0");
            lines.push_back ("1");
        }
    }

    return lines;
}

std::string joined (const Lines& lines)
{
    std::string text;

    for (const auto& line : lines)
        text += line + "\n";

    return text;
}

// The processor's saved block ends with a NUL after the last line feed, which joined does not add.
std::string asSavedBlock (const Lines& lines)   { return joined (lines) + '\0'; }

// Takes the lines by value and replaces one by its 1-based number; at throws for a number outside
// the text.
Lines withLine (Lines lines, int lineNumber, std::string text)
{
    lines.at ((size_t) lineNumber - 1) = std::move (text);
    return lines;
}

/** A state with a distinct value wherever a test looks. */
Lines sampleLines()
{
    // Program index 2 makes program 2 current, and preset A stays active because the ab line keeps
    // 0.
    auto lines = defaultLines();
    const auto set = [&lines] (int line, std::string text) { lines.at ((size_t) line - 1) = std::move (text); };

    set (programIndexLine, "2");
    set (lineOf (presetALine, "b0m0val"), "0.125");
    set (lineOf (presetALine, "b0m0id"), "3");
    set (lineOf (presetALine, "b1gain"), "0.375");
    set (lineOf (presetALine, "wet"), "0.625");
    set (lineOf (presetBLine, "b2m1val"), "0.875");
    set (lineOf (presetBLine, "b3cross"), "0.8");
    set (lineOf (presetBLine, "b2m1id"), "7");
    set (switchLine (1, 0), "1");
    set (switchLine (2, 2), "1");
    set (oversamplingLine, "0");

    // Each program gets its own module value and a type from 0 to 16 (i % 17), so a test can tell
    // which program blocks were read. The value is (i + 1) / 32 as std::to_string writes it with
    // six decimals, such as 0.031250.
    for (int i = 0; i < 20; ++i)
    {
        set (lineOf (programLine (i), "b0m0val"), std::to_string ((i + 1) / 32.0));
        set (lineOf (programLine (i), "b3m3id"), std::to_string (i % 17));
    }

    return lines;
}

// Keeps the first count lines, for texts cut short after a chosen line.
Lines firstLines (const Lines& lines, size_t count)  { return { lines.begin(), lines.begin() + (long) count }; }

// Widens each byte into two with a zero partner and puts the matching byte order mark in front, so
// only ASCII text comes out right. The terminating NUL is encoded too.
std::string utf16 (const std::string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";

    for (const auto c : text + '\0')
    {
        bytes += bigEndian ? '\0' : c;
        bytes += bigEndian ? c : '\0';
    }

    return bytes;
}

// Turns every line feed into a carriage return followed by a line feed.
std::string withCarriageReturns (const std::string& text)
{
    std::string result;

    for (const auto c : text)
        result += c == '\n' ? std::string ("\r\n") : std::string (1, c);

    return result;
}

//==============================================================================
float plainValue (OrvaneAudioProcessor& p, const juce::String& id)   { return p.parameters.getRawParameterValue (id)->load(); }

//==============================================================================
TEST (StateWriter, NewInstanceWritesTheDefaultText)
{
    OrvaneAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    const auto expected = asSavedBlock (defaultLines());
    // The size pins the whole default layout, final NUL included, so a changed line count or
    // default text fails here first.
    ASSERT_EQ (expected.size(), 2145u);
    ASSERT_EQ (block.getSize(), expected.size());
    EXPECT_EQ (std::memcmp (block.getData(), expected.data(), expected.size()), 0);
}

using StateWriterFixture = ProcessorFixture;

TEST_F (StateWriterFixture, ActivePresetHoldsTheLatestParameterValuesAndOrderedCrossovers)
{
    // ab at 1 makes preset B active, so the edits land in preset B's block and preset A keeps its
    // defaults.
    set ("ab", 1.0f);
    set ("b2m1val", 0.8f);   // no block has run: only the parameter knows it yet
    // Raising b1cross to 0.9 pushes the crossovers above it upward, keeping them in order and 0.02
    // apart.
    set ("b1cross", 0.9f);

    auto expected = defaultLines();
    expected[abLine - 1] = "1";
    expected[(size_t) lineOf (presetBLine, "b2m1val") - 1] = "0.8";
    expected[(size_t) lineOf (presetBLine, "b1cross") - 1] = "0.9";
    expected[(size_t) lineOf (presetBLine, "b2cross") - 1] = "0.92";   // 0.9f + 0.02f, six digits
    expected[(size_t) lineOf (presetBLine, "b3cross") - 1] = "0.94";

    // The current program follows the edits.
    expected[(size_t) lineOf (programLine (0), "b2m1val") - 1] = "0.8";
    expected[(size_t) lineOf (programLine (0), "b1cross") - 1] = "0.9";
    expected[(size_t) lineOf (programLine (0), "b2cross") - 1] = "0.92";
    expected[(size_t) lineOf (programLine (0), "b3cross") - 1] = "0.94";

    EXPECT_EQ (firstDifference (asSavedBlock (expected), save (processor)), "");
}

//==============================================================================
struct NumberCase
{
    float value;
    const char* text;
};

/** The text a float is written as, then read and written again. */
std::pair<std::string, std::string> writtenTwice (float value)
{
    SavedState state;
    state.presets[0].moduleValues[0][0] = value;
    const auto text = writeStateText (state);

    const auto read = readStateText (text.data(), text.size());

    // On a refused read the second text can never equal the first, so the test fails on it.
    if (read.error != nullptr)
        return { text, "read failed" };

    return { text, writeStateText (read.state) };
}

std::string firstValueLine (const std::string& text)   { return text.substr (6, text.find ('\n', 6) - 6); }

TEST (StateNumbers, FloatsAreWrittenWithSixDigitsAndWrittenAgainUnchanged)
{
    // Six significant digits with no trailing zeros, in the %g manner: exponent form appears only
    // for exponents below -4 or from 6 upward. So 0.00001 becomes 1e-05 and 1234567 becomes
    // 1.23457e+06, while 0.0005 and 100000 stay plain.
    const NumberCase cases[] {
        { 0.25f, "0.25" },
        { 1.0f, "1" },
        { 0.0f, "0" },
        { -0.0f, "-0" },
        { 1.0f / 3.0f, "0.333333" },
        { 0.9f + 0.02f, "0.92" },
        { 0.00001f, "1e-05" },
        { 0.0005f, "0.0005" },           // plain where "%g" chooses it, not the shorter "5e-04"
        { 100000.0f, "100000" },
        { 1234567.0f, "1.23457e+06" },
        { -0.25f, "-0.25" },
        { 0.9999999f, "1" },
        { 1.17549e-38f, "1.17549e-38" },
        { 1e-40f, "9.99995e-41" },        // subnormal, where a float holds 1e-40 only roughly: written and read back, not refused
        { std::numeric_limits<float>::denorm_min(), "1.4013e-45" },
        { std::numeric_limits<float>::max(), "3.40282e+38" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // second is the text written after reading first back; equal texts show that the value
        // read back prints the same digits.
        const auto [first, second] = writtenTwice (c.value);
        EXPECT_EQ (firstValueLine (first), c.text);
        EXPECT_EQ (second, first);
    }
}

TEST (StateNumbers, EveryFloatIsReadBackWithinSixDigitsAndWrittenAgainUnchanged)
{
    // A fixed seed makes every run draw the same bit patterns.
    juce::Random random (7);
    SavedState state;
    auto& values = state.presets[1].moduleValues;

    for (int round = 0; round < 200; ++round)
    {
        // Random bit patterns reach every exponent and sign, the subnormals included.
        for (auto& band : values)
        {
            for (auto& value : band)
            {
                // The bound 0x7F800000 keeps the exponent below all ones, so no pattern is an
                // infinity or NaN, both of which the reader refuses. The top bit picks the sign.
                const auto bits = (uint32_t) random.nextInt (0x7F800000) | (random.nextBool() ? 0x80000000u : 0u);
                std::memcpy (&value, &bits, sizeof (value));
            }
        }

        const auto text = writeStateText (state);
        const auto read = readStateText (text.data(), text.size());
        ASSERT_EQ (read.error, nullptr) << text;
        // Writing what was read must reproduce the text byte for byte. That holds only if each
        // six-digit text reads back to a float that prints as the same six digits.
        ASSERT_EQ (writeStateText (read.state), text);

        // Six significant digits are off by at most half a unit in the sixth.
        for (int b = 0; b < numBands; ++b)
            for (int m = 0; m < numSlots; ++m)
                ASSERT_NEAR (read.state.presets[1].moduleValues[b][m], values[b][m],
                             std::abs (values[b][m]) * 6e-6f + std::numeric_limits<float>::denorm_min());
    }
}

/** Puts a comma decimal point into the global C++ locale and, where one is
    installed, a comma locale into the C library. */
class CommaLocale
{
public:
    // std::locale::global returns the locale it replaces, which previous keeps for the destructor.
    // The new locale owns the CommaPoint facet, which is deleted along with the last locale that
    // uses it.
    CommaLocale() : previous (std::locale::global (std::locale (std::locale::classic(), new CommaPoint)))
    {
        // The C library gets a comma locale only if one of these names is installed; where none
        // is, only the C++ locale changes.
        for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8" })
            if (std::setlocale (LC_NUMERIC, name) != nullptr)
                break;
    }

    ~CommaLocale()
    {
        std::locale::global (previous);
        // The C library goes back to "C", not to whatever numeric locale it held before.
        std::setlocale (LC_NUMERIC, "C");
    }

private:
    struct CommaPoint : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    std::locale previous;
};

TEST (StateNumbers, TheProcessLocaleChangesNothing)
{
    // The guard lives for the whole test, so both writing and reading run under a comma decimal
    // point.
    const CommaLocale commaLocale;

    OrvaneAudioProcessor writer;
    EXPECT_EQ (firstDifference (asSavedBlock (defaultLines()), save (writer)), "");

    OrvaneAudioProcessor reader;
    const auto sample = asSavedBlock (sampleLines());
    // Values such as wet 0.625 and the crossover 0.8 have a fractional part, so a parser that took
    // the comma as its decimal point would stop at the point.
    reader.setStateInformation (sample.data(), (int) sample.size());
    EXPECT_EQ (lastLogMessage (reader), "");
    EXPECT_EQ (plainValue (reader, "wet"), 0.625f);
    EXPECT_EQ (load (reader.presets[1].crossovers[2]), 0.8f);
}

//==============================================================================
void expectSampleRestored (OrvaneAudioProcessor& p)
{
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_FALSE (p.liveState.ab.load());

    // The active preset's values reach the parameters, checked here in their plain range.
    EXPECT_EQ (plainValue (p, "b0m0val"), 0.125f);
    EXPECT_EQ (plainValue (p, "b0m0id"), 3.0f);
    EXPECT_EQ (plainValue (p, "b1gain"), 0.375f);
    EXPECT_EQ (plainValue (p, "wet"), 0.625f);
    EXPECT_EQ (load (p.presets[0].moduleValues[0][0]), 0.125f);
    EXPECT_EQ (load (p.presets[0].moduleTypes[0][0]), 3);

    EXPECT_EQ (load (p.presets[1].moduleValues[2][1]), 0.875f);
    EXPECT_EQ (load (p.presets[1].moduleTypes[2][1]), 7);
    EXPECT_EQ (load (p.presets[1].crossovers[2]), 0.8f);

    // Band 1's mute and band 2's bypass come from the switch lines, and oversampling 0 clears the
    // default 1.
    EXPECT_TRUE (p.liveState.bands[1].muted.load());
    EXPECT_TRUE (p.liveState.bands[2].bypassed.load());
    EXPECT_FALSE (p.liveState.bands[0].muted.load());
    EXPECT_FALSE (p.liveState.oversampling.load());

    // Programs 0 and 19 keep the values of their own blocks: (0 + 1) / 32 and 20 / 32, and 19 % 17
    // = 2 as the type.
    EXPECT_EQ (load (p.programs[0].moduleValues[0][0]), 1.0f / 32.0f);
    EXPECT_EQ (load (p.programs[19].moduleValues[0][0]), 20.0f / 32.0f);
    EXPECT_EQ (load (p.programs[19].moduleTypes[3][3]), 2);

    // The current program holds the active preset's values, not its own lines.
    EXPECT_EQ (load (p.programs[2].moduleValues[0][0]), 0.125f);
    EXPECT_EQ (load (p.programs[2].bandGains[1]), 0.375f);
}

void expectUntouched (OrvaneAudioProcessor& p)
{
    // A restore that fails before applying anything leaves the processor writing the default text.
    EXPECT_EQ (firstDifference (asSavedBlock (defaultLines()), save (p)), "");
}

struct ReaderCase
{
    std::string name;
    std::string input;
    juce::String log;   // the message the restore logs, or empty
    // Runs after the restore and checks what it applied.
    std::function<void (OrvaneAudioProcessor&)> expect;
};

// Lets Google Test print a case by its name rather than by its raw input bytes.
void PrintTo (const ReaderCase& c, std::ostream* os)   { *os << c.name; }

// The parameter's normalised 0 to 1 position, where the bounding of a pushed value shows.
float normalised (OrvaneAudioProcessor& p, const juce::String& id)   { return p.parameters.getParameter (id)->getValue(); }

// Picks a 1-based line from a saved block.
std::string lineIn (const std::string& savedBlock, int line)
{
    return juce::StringArray::fromLines (juce::String (savedBlock)) [line - 1].toStdString();
}

/** A line of the block the processor saves now. */
std::string savedLine (OrvaneAudioProcessor& p, int line)   { return lineIn (save (p), line); }

using CrossoverLines = std::array<std::string, numCrossovers>;

/** The sample state with the given crossover lines in the active preset A, in
    preset B and in programs 2 (the current one, whose lines are not read) and 5. */
ReaderCase crossoverCase (std::string name, const CrossoverLines& lines, const CrossoverLines& ordered)
{
    auto input = sampleLines();

    // Puts the same crossover texts into the active preset A, preset B, the current program 2 and
    // program 5. That covers both presets and both a skipped and a read program block.
    for (const auto firstLine : { presetALine, presetBLine, programLine (2), programLine (5) })
        for (int c = 0; c < numCrossovers; ++c)
            input[(size_t) lineOf (firstLine, ParameterIds::crossover (c + 1)) - 1] = lines[(size_t) c];

    return { std::move (name), joined (input), {}, [lines, ordered] (OrvaneAudioProcessor& p)
    {
        const auto saved = save (p);

        // Every record must come out ordered in the saved text, program 2 included, because it
        // takes the active preset's ordered values.
        for (const auto firstLine : { presetALine, presetBLine, programLine (2), programLine (5) })
        {
            SCOPED_TRACE ("preset block on line " + std::to_string (firstLine));

            for (int c = 0; c < numCrossovers; ++c)
                EXPECT_EQ (lineIn (saved, lineOf (firstLine, ParameterIds::crossover (c + 1))), ordered[(size_t) c]);
        }

        // The parameters keep the positions as given, bounded, like a host's automation.
        for (int c = 0; c < numCrossovers; ++c)
            EXPECT_EQ (normalised (p, ParameterIds::crossover (c + 1)), juce::jlimit (0.0f, 1.0f, juce::String (lines[(size_t) c]).getFloatValue()));

        // A second restore from the ordered text must write it back unchanged, so the ordering
        // does not move values a second time.
        OrvaneAudioProcessor restoredAgain;
        restore (restoredAgain, saved);
        EXPECT_EQ (firstDifference (saved, save (restoredAgain)), "");
    } };
}

std::vector<ReaderCase> readerCases()
{
    const auto sample = sampleLines();
    const auto sampleText = joined (sample);
    // Every logged failure is this prefix followed by the reason.
    const auto error = [] (const char* text) { return "Error loading saved data: " + juce::String (text); };

    // Preset A's wet and b1gain lines carry most of the damaged values. b1gain comes before wet in
    // the block, which appliedUpToWet relies on.
    const auto wetLine = lineOf (presetALine, "wet");
    const auto gainLine = lineOf (presetALine, "b1gain");

    // Program 19's block is the last in the text, so its value shows that reading went on to the
    // end.
    const auto readToTheEnd = [] (OrvaneAudioProcessor& p)
    {
        EXPECT_EQ (load (p.programs[19].moduleValues[0][0]), 20.0f / 32.0f);
    };

    // For a refusal on preset A's wet line: b1gain, read earlier, is applied; wet keeps its
    // default 1; and preset B, which comes later, is not read and keeps 0.
    const auto appliedUpToWet = [] (OrvaneAudioProcessor& p)
    {
        EXPECT_EQ (plainValue (p, "b1gain"), 0.375f);
        EXPECT_EQ (plainValue (p, "wet"), 1.0f);
        EXPECT_EQ (load (p.presets[1].moduleValues[2][1]), 0.0f);
    };

    // Each case gives an input, the one message it must log (empty when everything is read) and a
    // check. Other encodings, carriage returns, extra text after the programs or after the NUL,
    // and trailing letters or leading blanks must all give the sample. A refused line stops the
    // read: values before it stay applied, while it and everything after it keep their previous
    // values. A refused version or selection line leaves the default text.
    return {
        { "Plain", sampleText + '\0', {}, expectSampleRestored },
        { "WithoutNul", sampleText, {}, expectSampleRestored },
        { "Utf8ByteOrderMark", "\xEF\xBB\xBF" + sampleText + '\0', {}, expectSampleRestored },
        { "Utf16LittleEndian", utf16 (sampleText, false), {}, expectSampleRestored },
        { "Utf16BigEndian", utf16 (sampleText, true), {}, expectSampleRestored },
        { "CarriageReturns", withCarriageReturns (sampleText) + '\0', {}, expectSampleRestored },
        { "BytesAfterTheNulIgnored", sampleText + '\0' + "garbage", {}, expectSampleRestored },
        { "LinesAfterTheProgramsIgnored", sampleText + "garbage\n" + '\0', {}, expectSampleRestored },
        { "TrailingLettersAndLeadingBlanks",
          joined (withLine (withLine (sample, wetLine, "0.625abc"), gainLine, " \t+0.375")), {}, expectSampleRestored },
        { "GarbageInTheCurrentProgram",
          [&] { auto lines = sample;
                // Forty x lines fill program 2's whole block. As the current program its lines are
                // skipped, so this garbage is never refused.
                for (int line = 0; line < 40; ++line) lines[(size_t) (programLine (2) + line - 1)] = "x";
                return joined (lines); }(), {}, expectSampleRestored },

        { "PresetBSelected", joined (withLine (sample, abLine, "1")), {}, [] (OrvaneAudioProcessor& p)
          {
              // Selecting B sets presetSwitched and pushes preset B's values to the parameters.
              // Preset A keeps its stored values, and the current program 2 takes B's.
              EXPECT_TRUE (p.liveState.ab.load());
              EXPECT_TRUE (p.presetSwitched.load());
              EXPECT_EQ (plainValue (p, "b2m1val"), 0.875f);
              EXPECT_EQ (plainValue (p, "b2m1id"), 7.0f);
              EXPECT_EQ (plainValue (p, "b0m0val"), 0.0f);
              EXPECT_EQ (load (p.presets[0].moduleValues[0][0]), 0.125f);
              EXPECT_EQ (load (p.programs[2].moduleValues[2][1]), 0.875f);
          } },

        { "Version0", [&] { auto lines = firstLines (sample, 416); lines[0] = "0"; return joined (lines); }(), {},
          [] (OrvaneAudioProcessor& p)
          {
              // 416 lines are the 96 lines before the programs plus 8 program blocks of 40. So
              // version 0 carries programs 0 to 7: program 7 reads 8/32, and program 8 keeps its
              // default 0.
              EXPECT_EQ (load (p.programs[7].moduleValues[0][0]), 8.0f / 32.0f);
              EXPECT_EQ (load (p.programs[8].moduleValues[0][0]), 0.0f);
              EXPECT_EQ (load (p.programs[2].moduleValues[0][0]), 0.125f);
          } },

        { "Empty", "", error ("invalid stoi argument"), expectUntouched },
        { "LoneNul", std::string (1, '\0'), error ("invalid stoi argument"), expectUntouched },
        { "CutAfterAFloatLine", joined (firstLines (sample, (size_t) wetLine - 1)), error ("invalid stof argument"), appliedUpToWet },
        { "CutInsideALine", joined (firstLines (sample, (size_t) wetLine - 1)) + "0.6", error ("invalid stof argument"), appliedUpToWet },
        { "CutBeforeAnIntegerLine", joined (firstLines (withLine (sample, abLine, "1"), 2)), error ("invalid stoi argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_TRUE (p.liveState.ab.load()); EXPECT_EQ (p.getCurrentProgram(), 0); } },
        { "CutBeforeTheLastLineFeed", [&] { const auto text = joined (withLine (sample, lineOf (programLine (19), "wet"), "0.5"));
                                            // Dropping the final line feed leaves the edited wet
                                            // line unterminated. It is refused although 0.5 is a
                                            // valid number, while the lines above it in program 19
                                            // are read.
                                            return text.substr (0, text.size() - 1); }(), error ("invalid stof argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (load (p.programs[19].moduleValues[0][0]), 20.0f / 32.0f);
                                         EXPECT_EQ (load (p.programs[19].wet), 1.0f); } },

        { "GarbageVersion", joined (withLine (sample, versionLine, "v1")), error ("invalid stoi argument"), expectUntouched },
        { "GarbageSelection", joined (withLine (sample, abLine, "B")), error ("invalid stoi argument"), expectUntouched },
        { "GarbageProgramIndex", joined (withLine (sample, programIndexLine, "two")), error ("invalid stoi argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (p.getCurrentProgram(), 0); } },
        { "GarbageType", joined (withLine (sample, lineOf (presetALine, "b0m0id"), "three")), error ("invalid stoi argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (plainValue (p, "b0m0val"), 0.125f); EXPECT_EQ (plainValue (p, "b0m0id"), 0.0f); } },
        { "GarbageSwitch", joined (withLine (sample, switchLine (1, 0), "on")), error ("invalid stof argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (load (p.presets[1].crossovers[2]), 0.8f); EXPECT_FALSE (p.liveState.bands[1].muted.load()); } },
        { "GarbageOversampling", joined (withLine (sample, oversamplingLine, "off")), error ("invalid stof argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_TRUE (p.liveState.bands[2].bypassed.load()); EXPECT_TRUE (p.liveState.oversampling.load()); } },
        { "GarbageInAProgram", joined (withLine (sample, lineOf (programLine (5), "b0m0val"), ".")), error ("invalid stof argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (load (p.programs[4].moduleValues[0][0]), 5.0f / 32.0f);
                                         // Program 4 is read and program 5 keeps its defaults, and
                                         // the cleared oversampling shows that it was applied
                                         // before the program blocks.
                                         EXPECT_EQ (load (p.programs[5].moduleValues[0][0]), 0.0f);
                                         EXPECT_FALSE (p.liveState.oversampling.load()); } },

        { "NaN", joined (withLine (sample, wetLine, "nan")), error ("invalid stof argument"), appliedUpToWet },
        { "Infinity", joined (withLine (sample, wetLine, "inf")), error ("invalid stof argument"), appliedUpToWet },
        { "FloatTooBig", joined (withLine (sample, wetLine, "1e39")), error ("stof argument out of range"), appliedUpToWet },
        { "FloatTooSmall", joined (withLine (sample, wetLine, "1e-50")), error ("stof argument out of range"), appliedUpToWet },
        { "IntegerTooBig", joined (withLine (sample, versionLine, "99999999999")), error ("stoi argument out of range"), expectUntouched },

        // A finite value outside 0 to 1 is pushed bounded, and reading goes on.
        { "NegativeValuePushedAsZero", joined (withLine (sample, wetLine, "-0.25")), {}, [=] (OrvaneAudioProcessor& p)
          {
              // -0.25 is finite, so it is pushed bounded to 0 rather than refused, and preset A
              // and the current program store the bounded value.
              EXPECT_EQ (normalised (p, "wet"), 0.0f);
              EXPECT_EQ (load (p.presets[0].wet), 0.0f);
              EXPECT_EQ (load (p.programs[2].wet), 0.0f);
              readToTheEnd (p);
          } },
        { "ValueAboveOnePushedAsOne", joined (withLine (withLine (sample, gainLine, "1.5"), lineOf (presetALine, "b0m0val"), "1e30")), {},
          [=] (OrvaneAudioProcessor& p)
          {
              // 1.5 and 1e30 are both finite and bound to 1; 1e30 fits a float, unlike the refused
              // 1e39.
              EXPECT_EQ (normalised (p, "b1gain"), 1.0f);
              EXPECT_EQ (normalised (p, "b0m0val"), 1.0f);
              EXPECT_EQ (load (p.presets[0].bandGains[1]), 1.0f);
              EXPECT_EQ (load (p.programs[2].moduleValues[0][0]), 1.0f);
              readToTheEnd (p);
          } },
        { "NegativeZeroPushedAsZero", joined (withLine (sample, wetLine, "-0")), {}, [=] (OrvaneAudioProcessor& p)
          {
              // The bounded -0 is written as 0, in preset A and in the current program alike.
              EXPECT_EQ (savedLine (p, wetLine), "0");
              EXPECT_EQ (savedLine (p, lineOf (programLine (2), "wet")), "0");
              readToTheEnd (p);
          } },
        { "SwitchesOutsideTheUnitRange", [&] { auto lines = withLine (sample, switchLine (1, 0), "7");
                                               lines = withLine (lines, switchLine (2, 2), "-2");
                                               return joined (withLine (lines, oversamplingLine, "3")); }(), {},
          [=] (OrvaneAudioProcessor& p)
          {
              // Switch values above 1 set the switch and negative ones clear it, and each
              // parameter ends at 1 or 0.
              EXPECT_TRUE (p.liveState.bands[1].muted.load());
              EXPECT_EQ (normalised (p, "b1mute"), 1.0f);   // a bool parameter keeps whatever it is given
              EXPECT_FALSE (p.liveState.bands[2].bypassed.load());
              EXPECT_EQ (normalised (p, "b2bypass"), 0.0f);
              EXPECT_TRUE (p.liveState.oversampling.load());
              EXPECT_EQ (normalised (p, "oversampling"), 1.0f);
              readToTheEnd (p);
          } },
        { "SelectionAboveOne", joined (withLine (sample, abLine, "2")), {}, [=] (OrvaneAudioProcessor& p)
          {
              // A selection of 2 counts as preset B, just as -1 counts as preset A, and the ab
              // parameter holds 1 or 0.
              EXPECT_TRUE (p.liveState.ab.load());
              EXPECT_EQ (normalised (p, "ab"), 1.0f);
              EXPECT_EQ (plainValue (p, "b2m1val"), 0.875f);
              readToTheEnd (p);
          } },
        { "SelectionBelowZero", joined (withLine (sample, abLine, "-1")), {}, [=] (OrvaneAudioProcessor& p)
          {
              EXPECT_FALSE (p.liveState.ab.load());
              EXPECT_EQ (normalised (p, "ab"), 0.0f);
              readToTheEnd (p);
          } },
        { "ValuesOutsideTheUnitRangeStoredAsRead",
          joined (withLine (withLine (sample, lineOf (presetBLine, "b2m1val"), "1.5"), lineOf (programLine (4), "wet"), "-3")), {},
          [=] (OrvaneAudioProcessor& p)
          {
              // Preset B and program 4 are not pushed to parameters during the restore, so they
              // keep 1.5 and -3 exactly as read.
              EXPECT_EQ (load (p.presets[1].moduleValues[2][1]), 1.5f);
              EXPECT_EQ (load (p.programs[4].wet), -3.0f);
              readToTheEnd (p);

              // They are bounded where they are pushed.
              p.parameters.getParameter ("ab")->setValueNotifyingHost (1.0f);
              EXPECT_EQ (normalised (p, "b2m1val"), 1.0f);
              p.setCurrentProgram (4);
              EXPECT_EQ (normalised (p, "wet"), 0.0f);
          } },
        { "NaNSwitch", joined (withLine (sample, switchLine (1, 0), "nan")), error ("invalid stof argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_FALSE (p.liveState.bands[1].muted.load()); EXPECT_EQ (normalised (p, "b1mute"), 0.0f); } },
        { "NegativeInfinityInAProgram", joined (withLine (sample, lineOf (programLine (5), "b0m0val"), "-inf")), error ("invalid stof argument"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (load (p.programs[4].moduleValues[0][0]), 5.0f / 32.0f);
                                         EXPECT_EQ (load (p.programs[5].moduleValues[0][0]), 0.0f); } },

        // Crossovers of every record are put in order as the crossover reaction does.
        crossoverCase ("CrossoversOutOfOrder", { "0.6", "0.4", "0.5" }, { "0.6", "0.62", "0.64" }),
        crossoverCase ("CrossoversEqual", { "0.5", "0.5", "0.5" }, { "0.5", "0.52", "0.54" }),
        crossoverCase ("CrossoversBelowMinimum", { "0.01", "0", "0.015" }, { "0.02", "0.04", "0.06" }),
        crossoverCase ("CrossoversAboveMaximum", { "0.99", "1", "0.995" }, { "0.94", "0.96", "0.98" }),
        crossoverCase ("CrossoversOutsideTheUnitRange", { "-1", "5", "1e10" }, { "0.02", "0.96", "0.98" }),
        // In order before they were written: the rounding to six digits left
        // the second 1e-6 short of its distance to the first.
        crossoverCase ("CrossoversInOrderUpToTheTextRounding", { "0.500003", "0.520002", "0.540003" },
                       { "0.500003", "0.520002", "0.540003" }),

        { "ProgramIndex20", joined (withLine (sample, programIndexLine, "20")), error ("program index outside 0 to 19"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (p.getCurrentProgram(), 0); } },
        { "ProgramIndexNegative", joined (withLine (sample, programIndexLine, "-1")), error ("program index outside 0 to 19"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (p.getCurrentProgram(), 0); } },
        { "Type17", joined (withLine (sample, lineOf (presetBLine, "b2m1id"), "17")), error ("module type outside 0 to 16"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (load (p.presets[1].moduleValues[2][1]), 0.875f);
                                         // The value line before the refused type is read, and the
                                         // type keeps 0.
                                         EXPECT_EQ (load (p.presets[1].moduleTypes[2][1]), 0); } },
        { "NegativeProgramType", joined (withLine (sample, lineOf (programLine (4), "b3m3id"), "-1")), error ("module type outside 0 to 16"),
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (load (p.programs[4].moduleValues[0][0]), 5.0f / 32.0f);
                                         EXPECT_EQ (load (p.programs[4].moduleTypes[3][3]), 0); } },
        { "FractionalTypes", [&] { auto lines = withLine (sample, lineOf (presetALine, "b0m0id"), "3.7");
                                   // Type lines are read as integers up to the first non-digit,
                                   // the way trailing letters are ignored elsewhere. So 3.7, 7.9
                                   // and 16.99 give 3, 7 and 16, and none is out of range.
                                   lines = withLine (lines, lineOf (presetBLine, "b2m1id"), "7.9");
                                   return joined (withLine (lines, lineOf (programLine (4), "b3m3id"), "16.99")); }(), {},
          [] (OrvaneAudioProcessor& p) { EXPECT_EQ (plainValue (p, "b0m0id"), 3.0f);
                                         EXPECT_EQ (load (p.presets[1].moduleTypes[2][1]), 7);
                                         EXPECT_EQ (load (p.programs[4].moduleTypes[3][3]), 16); } },
    };
}

// Combines the processor fixture with a ReaderCase parameter.
class StateReader : public ProcessorFixture,
                    public ::testing::WithParamInterface<ReaderCase> {};

TEST_P (StateReader, RestoresWhatItCanReadAndLogsWhyItStopped)
{
    const auto& c = GetParam();
    // The full input length is passed, so embedded NULs and the bytes after them reach the reader.
    processor.setStateInformation (c.input.data(), (int) c.input.size());

    // The fixture's engine must report having run or loaded after every restore, failed or not.
    EXPECT_TRUE (engine.hasRunOrLoaded());
    EXPECT_EQ (lastLogMessage (processor), c.log);
    // Empty lines are dropped so that only real messages count: each restore logs at most one.
    auto messages = juce::StringArray::fromLines (processor.messageLog.getText());
    messages.removeEmptyStrings();
    EXPECT_LE (messages.size(), 1);
    c.expect (processor);
}

// Test names come from the case names, which must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P (Inputs, StateReader, ::testing::ValuesIn (readerCases()),
                          [] (const auto& test) { return test.param.name; });

} // namespace
} // namespace orvane::test
