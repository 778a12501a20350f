#include "StateText.h"
#include "../ModuleType.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvane
{

namespace
{
    using ParameterIds::Kind;

    //==============================================================================
    // The texts a host's log has always shown for these failures, on every platform.
    constexpr const char* invalidInt = "invalid stoi argument";
    constexpr const char* invalidFloat = "invalid stof argument";
    constexpr const char* intOutOfRange = "stoi argument out of range";
    constexpr const char* floatOutOfRange = "stof argument out of range";

    constexpr const char* programOutsideRange = "program index outside 0 to 19";
    constexpr const char* typeOutsideRange = "module type outside 0 to 16";

    bool isCSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    /** Where the number of a line starts: past leading white space, and past a plus
        sign that a digit or point follows (std::from_chars takes no plus sign). */
    const char* numberStart (const char* begin, const char* end) noexcept
    {
        while (begin != end && isCSpace (*begin))
            ++begin;

        if (end - begin >= 2 && begin[0] == '+' && (begin[1] == '.' || (begin[1] >= '0' && begin[1] <= '9')))
            ++begin;

        return begin;
    }

    /** Like std::stoi in base 10: reads the leading number and ignores the rest. */
    int parseInt (const std::string& line)
    {
        const auto end = line.data() + line.size();
        int value = 0;
        const auto result = std::from_chars (numberStart (line.data(), end), end, value);

        if (result.ec == std::errc::result_out_of_range)
            throw std::out_of_range (intOutOfRange);

        if (result.ec != std::errc())
            throw std::invalid_argument (invalidInt);

        return value;
    }

    /** Like std::stof, but NaN and infinity are not numbers here. */
    float parseFloat (const std::string& line)
    {
        const auto end = line.data() + line.size();
        float value = 0.0f;
        const auto result = std::from_chars (numberStart (line.data(), end), end, value, std::chars_format::general);

        if (result.ec == std::errc::result_out_of_range)
            throw std::out_of_range (floatOutOfRange);

        if (result.ec != std::errc() || ! std::isfinite (value))
            throw std::invalid_argument (invalidFloat);

        return value;
    }

    //==============================================================================
    /** Hands out the lines of a text one at a time, each only if its line feed is
        there: a text cut short, also inside its last line, never yields a value. */
    class LineReader
    {
    public:
        /** Counts every accepted line in acceptedLines, which must outlive the reader. */
        LineReader (std::string textToRead, int& acceptedLines)
            : text (std::move (textToRead)), accepted (acceptedLines) {}

        int readInt()
        {
            const auto value = parseInt (nextLine (invalidInt));
            ++accepted;
            return value;
        }

        /** An index, which the plug-in must never use outside its range. */
        int readIndex (int minimum, int maximum, const char* outsideRange)
        {
            const auto value = parseInt (nextLine (invalidInt));

            if (value < minimum || value > maximum)
                throw std::out_of_range (outsideRange);

            ++accepted;
            return value;
        }

        float readFloat()
        {
            const auto value = parseFloat (nextLine (invalidFloat));
            ++accepted;
            return value;
        }

        /** A module type written as a float, truncated toward zero. */
        int32_t readTypeAsFloat()
        {
            const auto value = parseFloat (nextLine (invalidFloat));

            if (! (value > -1.0f && value < (float) numModuleTypes))
                throw std::out_of_range (typeOutsideRange);

            ++accepted;
            return (int32_t) value;
        }

        void skip()
        {
            nextLine (invalidFloat);
            ++accepted;
        }

    private:
        const std::string& nextLine (const char* textIfMissing)
        {
            const auto lineFeed = text.find ('\n', position);

            if (lineFeed == std::string::npos)
                throw std::invalid_argument (textIfMissing);

            line.assign (text, position, lineFeed - position);
            position = lineFeed + 1;
            return line;
        }

        std::string text, line;
        size_t position = 0;
        int& accepted;
    };

    enum class TypeLines { integers, floats };

    void readPresetBlock (LineReader& lines, SavedPreset& preset, TypeLines typeLines)
    {
        for (const auto index : StateLines::presetBlock())
        {
            const auto [kind, b, m] = ParameterIds::info (index);

            if (kind != Kind::moduleType)
                presetFloatField (preset, index) = lines.readFloat();
            else if (typeLines == TypeLines::integers)
                preset.moduleTypes[b][m] = lines.readIndex (0, numModuleTypes - 1, typeOutsideRange);
            else
                preset.moduleTypes[b][m] = lines.readTypeAsFloat();
        }
    }

    void readState (LineReader& lines, SavedState& state)
    {
        state.version = lines.readInt();

        // Pushed into the A/B switch, bounded to 0 to 1 like every pushed value.
        state.presetB = lines.readInt() > 0;
        state.currentProgram = lines.readIndex (0, SavedState::numPrograms - 1, programOutsideRange);

        for (auto& preset : state.presets)
            readPresetBlock (lines, preset, TypeLines::integers);

        for (int b = 0; b < numBands; ++b)
        {
            state.muted[b] = lines.readFloat();
            state.soloed[b] = lines.readFloat();
            state.bypassed[b] = lines.readFloat();
        }

        state.oversampling = lines.readFloat();

        const auto numPrograms = state.version < 1 ? SavedState::numVersion0Programs : SavedState::numPrograms;
        state.programs.resize ((size_t) numPrograms);

        for (int i = 0; i < numPrograms; ++i)
        {
            if (i != state.currentProgram)
            {
                readPresetBlock (lines, state.programs[(size_t) i], TypeLines::floats);
                continue;
            }

            // The current program takes its values from the active preset instead.
            for (int line = 0; line < StateLines::perPreset; ++line)
                lines.skip();
        }
    }

    //==============================================================================
    void writeInt (std::string& text, int value)
    {
        char digits[16];
        const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
        text.append (digits, end).push_back ('\n');
    }

    void writeFloat (std::string& text, float value)
    {
        // What an ostream in the classic locale writes for the float widened to
        // double: six significant digits, "%g" style, so 1/3 is "0.333333". Six
        // digits are fewer than a float holds, yet the float read from them
        // writes the same six digits again.
        char digits[32];
        const auto end = std::to_chars (digits, digits + sizeof (digits), (double) value, std::chars_format::general, 6).ptr;
        text.append (digits, end).push_back ('\n');
    }

    void writePresetBlock (std::string& text, const SavedPreset& preset)
    {
        for (const auto index : StateLines::presetBlock())
        {
            const auto [kind, b, m] = ParameterIds::info (index);

            if (kind == Kind::moduleType)
                writeInt (text, preset.moduleTypes[b][m]);
            else
                writeFloat (text, presetFloatField (preset, index));
        }
    }
}

//==============================================================================
const std::array<int, StateLines::perPreset>& StateLines::presetBlock()
{
    static const auto indices = []
    {
        std::array<int, perPreset> result {};
        size_t n = 0;

        for (int index = 0; index < ParameterIds::numParameters; ++index)
        {
            const auto kind = ParameterIds::info (index).kind;

            if (kind == Kind::moduleValue || kind == Kind::moduleType || kind == Kind::crossover
                || kind == Kind::gain || kind == Kind::wet)
                result[n++] = index;
        }

        jassert (n == result.size());
        return result;
    }();

    return indices;
}

//==============================================================================
std::string writeStateText (const SavedState& state)
{
    std::string text;
    text.reserve (4096);

    writeInt (text, state.version);
    writeInt (text, state.presetB ? 1 : 0);
    writeInt (text, state.currentProgram);

    for (const auto& preset : state.presets)
        writePresetBlock (text, preset);

    for (int b = 0; b < numBands; ++b)
    {
        writeFloat (text, state.muted[b]);
        writeFloat (text, state.soloed[b]);
        writeFloat (text, state.bypassed[b]);
    }

    writeFloat (text, state.oversampling);

    for (const auto& program : state.programs)
        writePresetBlock (text, program);

    return text;
}

StateTextReadResult readStateText (const void* data, size_t size)
{
    StateTextReadResult result;
    result.state.programs.clear();   // sized once the version is known

    try
    {
        const auto decoded = juce::String::createStringFromData (data, (int) std::min (size, (size_t) std::numeric_limits<int>::max()));
        LineReader lines (decoded.toStdString(), result.linesRead);   // toStdString stops at the first NUL
        readState (lines, result.state);
    }
    catch (...)
    {
        result.error = std::current_exception();
    }

    return result;
}

} // namespace orvane
