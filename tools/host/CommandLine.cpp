/*
 * Turns the argument list into Options. The first argument picks a row from a fixed command table,
 * which also lists the options that command accepts and how many files may follow the bundle.
 * Arguments starting with -- are checked against that list and parsed at once; each takes the next
 * argument as its value, except --float. All other arguments are collected as positional files and
 * checked at the end. Paths become absolute and lexically normalised. Any error throws HostError
 * with a message for the user, and the usage text is built from the same table's synopses.
 */
#include "CommandLine.h"
#include "HostError.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace orvane::host
{

namespace
{
    // One row of the command table: parseCommandLine looks a row up by name and checks options
    // against its list, and usageText prints its synopsis.
    struct CommandInfo
    {
        Command command;
        const char* name;
        int minFiles, maxFiles;      // positional arguments after BUNDLE
        juce::StringArray options;   // the options this command accepts
        const char* synopsis;
    };

    // Built once, on first use, as a function-local static; usageText prints the rows in this
    // order.
    const std::vector<CommandInfo>& commands()
    {
        static const std::vector<CommandInfo> list {
            { Command::info,       "info",       0, 0, {},
              "info BUNDLE" },
            { Command::render,     "render",     1, 2, { "--rate", "--block", "--set", "--program", "--state", "--float" },
              "render BUNDLE [IN.wav] OUT.wav [--rate R] [--block N] [--set ID=VALUE]... [--program N] [--state FILE] [--float]" },
            { Command::saveState,  "save-state", 1, 1, { "--set" },
              "save-state BUNDLE FILE [--set ID=VALUE]..." },
            { Command::loadState,  "load-state", 1, 1, { "--save" },
              "load-state BUNDLE FILE [--save OUT]" },
            { Command::screenshot, "screenshot", 1, 1, { "--set", "--state", "--ticks", "--play" },
              "screenshot BUNDLE OUT.png [--set ID=VALUE]... [--state FILE] [--ticks N] [--play demo|IN.wav]" },
        };
        return list;
    }

    // Relative text is made absolute against the current working directory first, so run from
    // /tmp, "out/../a.wav" becomes /tmp/a.wav.
    juce::File resolvePath (const juce::String& text)
    {
        // Lexical clean-up so that paths like "build/x/../.." name the directory itself.
        const auto path = std::filesystem::absolute (text.toStdString()).lexically_normal();
        return juce::File (juce::String (path.string()));
    }

    // Accepts only text that strtod consumes in full after trimming, so "48k" or "" gives nothing
    // while "4.8e4" gives 48000; infinities and NaN fail the isfinite test.
    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto s = text.trim().toStdString();
        char* end = nullptr;
        const auto value = std::strtod (s.c_str(), &end);

        if (s.empty() || end != s.c_str() + s.size() || ! std::isfinite (value))
            return {};

        return value;
    }

    // Fractions and out-of-range values are refused before the cast, so the cast cannot overflow:
    // with a minimum of 1, "512.0" gives 512, while "512.5" and "0" give nothing.
    std::optional<int> parseWholeNumber (const juce::String& text, int minimum, int maximum)
    {
        const auto value = parseNumber (text);

        if (! value || *value != std::floor (*value) || *value < minimum || *value > maximum)
            return {};

        return (int) *value;
    }

    ParameterSetting parseSetting (const juce::String& text)
    {
        const auto equals = text.indexOfChar ('=');

        // equals <= 0 catches both a missing '=' (index -1) and an empty id such as "=0.5"; only
        // the first '=' splits, and a value holding a further '=' then fails parseNumber.
        if (equals <= 0)
            throw HostError ("--set needs ID=VALUE, got '" + text + "'");

        const auto id = text.substring (0, equals);
        const auto valueText = text.substring (equals + 1);
        const auto value = parseNumber (valueText);

        // The value is normalised, as a host sends it: "gain=0.75" gives {gain, 0.75f}, while
        // "gain=1.5" throws.
        if (! value || *value < 0.0 || *value > 1.0)
            throw HostError ("value of " + id + " must be a normalised number from 0 to 1, got '" + valueText + "'");

        return { id, (float) *value };
    }

    // The caller has already checked the name against the command's list and handled --float, so
    // every name it passes has a branch here.
    void applyOption (Options& options, const juce::String& name, const juce::String& value)
    {
        if (name == "--rate")
        {
            const auto rate = parseNumber (value);

            if (! rate || *rate < 8000.0 || *rate > 768000.0)
                throw HostError ("--rate must be a sample rate from 8000 to 768000 Hz, got '" + value + "'");

            options.sampleRate = *rate;
        }
        else if (name == "--block")
        {
            const auto block = parseWholeNumber (value, 1, 65536);

            if (! block)
                throw HostError ("--block must be a whole number of samples from 1 to 65536, got '" + value + "'");

            options.blockSize = *block;
        }
        else if (name == "--program")
        {
            // Only bounds the index; whether that program exists is not checked while parsing.
            const auto program = parseWholeNumber (value, 0, 1 << 20);

            if (! program)
                throw HostError ("--program must be a program index (see info), got '" + value + "'");

            options.program = *program;
        }
        else if (name == "--ticks")
        {
            const auto ticks = parseWholeNumber (value, 0, 1 << 20);

            if (! ticks)
                throw HostError ("--ticks must be a non-negative whole number of editor ticks, got '" + value + "'");

            options.ticks = *ticks;
        }
        else if (name == "--play")
        {
            // playInput records that --play was given at all, and "demo" is stored as an empty
            // File, which tells the demo loop apart from a path.
            options.playInput = true;
            options.input = value == "demo" ? juce::File() : resolvePath (value);
        }
        else if (name == "--set")    options.settings.push_back (parseSetting (value));
        else if (name == "--state")  options.stateToLoad = resolvePath (value);
        else if (name == "--save")   options.saveAs = resolvePath (value);
    }
}

Options parseCommandLine (const juce::StringArray& args)
{
    Options options;

    // No arguments, help anywhere, or a first argument of help returns the defaults without
    // further checks, so "render --help" asks for help rather than failing.
    if (args.isEmpty() || args.contains ("--help") || args.contains ("-h") || args[0] == "help")
        return options;

    const auto info = std::find_if (commands().begin(), commands().end(),
                                    [&] (const CommandInfo& c) { return args[0] == c.name; });

    if (info == commands().end())
        throw HostError ("unknown command '" + args[0] + "' (see orvane-host --help)");

    options.command = info->command;
    juce::StringArray positional;

    // Options may come before, between or after the positionals. An option taking a value consumes
    // the next argument through ++i, even one starting with --, so in "--set a=1 out.wav" only
    // out.wav is positional.
    for (int i = 1; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (! arg.startsWith ("--"))
        {
            positional.add (arg);
            continue;
        }

        if (! info->options.contains (arg))
            throw HostError (juce::String (info->name) + " does not take the option " + arg);

        if (arg == "--float")
        {
            options.floatOutput = true;
            continue;
        }

        // Checked after --float, so that only value-taking options need a following argument.
        if (i + 1 >= args.size())
            throw HostError (arg + " needs a value");

        applyOption (options, arg, args[++i]);
    }

    // positional[0] is BUNDLE, so numFiles counts what follows it; an empty list gives -1, which
    // the isEmpty test refuses.
    const auto numFiles = positional.size() - 1;

    if (positional.isEmpty() || numFiles < info->minFiles || numFiles > info->maxFiles)
        throw HostError (juce::String ("usage: orvane-host ") + info->synopsis);

    options.bundle = resolvePath (positional[0]);

    // Only render takes two files, and then the first is IN.wav: "render B in.wav out.wav" sets
    // input to in.wav and output to the last positional, out.wav.
    if (info->command == Command::render && numFiles == 2)
        options.input = resolvePath (positional[1]);

    if (numFiles > 0)
        options.output = resolvePath (positional[numFiles]);

    return options;
}

// Prints every synopsis from the command table, then the option help; the screenshot default is
// printed from defaultScreenshotTicks, so the text follows that constant.
juce::String usageText()
{
    juce::String text;
    text << "orvane-host: loads a VST3 bundle the way a DAW does and drives it from the command line.\n\n"
         << "usage:\n";

    for (const auto& c : commands())
        text << "  orvane-host " << c.synopsis << "\n";

    text << "  orvane-host --help\n\n"
         << "  BUNDLE        the .vst3 bundle directory, e.g. Orvane.vst3\n"
         << "  IN.wav        input audio; without it, a built-in demo loop (drums, bass, chords) is rendered\n"
         << "  --rate R      sample rate in Hz (default: the input file's rate, or 48000 for the demo)\n"
         << "  --block N     block size in samples (default 512)\n"
         << "  --set ID=V    sets parameter ID to the normalised value V (0 to 1), as a host does; repeatable\n"
         << "  --program N   selects program N, counted from 0 as 'info' lists them\n"
         << "  --state FILE  restores a state written by save-state before rendering or opening the editor\n"
         << "  --float       writes 32-bit float samples instead of 24-bit\n"
         << "  --save OUT    load-state: writes the restored state again to OUT\n"
         << "  --ticks N     screenshot: lets the editor run N of its 33 ms ticks before the capture\n"
         << "                (default " << defaultScreenshotTicks << ", long enough for the opening animation and fades to settle)\n"
         << "  --play demo   screenshot: loops the built-in demo through the plug-in while the editor is open\n"
         << "  --play IN.wav screenshot: loops IN.wav instead, at its own rate (default: silence plays)\n\n"
         << "render applies --state, then --program, then the --set values in order; screenshot\n"
         << "applies --state, then the --set values.\n"
         << "screenshot opens the editor in a window of the X display in DISPLAY, plays silence\n"
         << "or the --play audio through the plug-in meanwhile, so that the editor shows its\n"
         << "spectrum, and writes the editor's pixels as a PNG; without a desktop, run it under\n"
         << "Xvfb through tools/xvfb-juce.sh.\n"
         << "Files are written to a temporary file first and renamed when complete.\n";
    return text;
}

} // namespace orvane::host
