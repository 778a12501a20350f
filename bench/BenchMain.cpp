#include "FloorRatioReporter.h"
#include "ProcessBlockBench.h"

#include <juce_events/juce_events.h>
#include <iostream>

int main (int argc, char** argv)
{
    // The processor's parameters and timers expect a message manager on this thread.
    const juce::ScopedJuceInitialiser_GUI juce;

    orvane::bench::registerProcessBlockBenchmarks();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    orvane::bench::FloorRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary (std::cout);
    benchmark::Shutdown();
    return 0;
}
