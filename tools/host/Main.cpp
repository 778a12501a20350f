#include "Commands.h"
#include "HostError.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <iostream>

namespace
{
    int run (const juce::StringArray& args)
    {
        using namespace orvane::host;

        const auto options = parseCommandLine (args);

        if (options.command == Command::help)
        {
            std::cout << usageText();
            return 0;
        }

        // Only screenshot needs a display. It starts JUCE itself once it has one,
        // as JUCE connects to the display ":0.0" when DISPLAY is not set.
        if (options.command == Command::screenshot)
        {
            runScreenshot (options);
            return 0;
        }

        // The message thread is this one: plug-ins are created, driven and
        // destroyed here, as in a DAW.
        const juce::ScopedJuceInitialiser_GUI juce;

        switch (options.command)
        {
            case Command::info:       runInfo (options);       break;
            case Command::render:     runRender (options);     break;
            case Command::saveState:  runSaveState (options);  break;
            case Command::loadState:  runLoadState (options);  break;
            case Command::help:
            case Command::screenshot: break;   // both handled above
        }

        return 0;
    }
}

int main (int argc, char* argv[])
{
    try
    {
        return run (juce::StringArray (argv + 1, argc - 1));
    }
    catch (const std::exception& e)
    {
        std::cout.flush();
        std::cerr << "orvane-host: error: " << e.what() << std::endl;
        return 1;
    }
}
