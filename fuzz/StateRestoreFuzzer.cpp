#include "StateRestoreCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor's parameters and timers want a message manager on this thread.
    // It is never shut down: at exit JUCE's own statics may already be gone.
    static const auto* const juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto problem = orvane::fuzz::checkStateRestore (data, size);

    if (! problem.empty())
    {
        std::fprintf (stderr, "state restore check failed: %s\n", problem.c_str());
        std::abort();
    }

    return 0;
}
