/*
 * Turns each processBlock run into a cost per sample and keeps one value per repetition for each
 * case, oversampling setting and block size. Each such run also gets a "floor" counter: its cost
 * over the floor case's median under the same key. It then hands the runs to the console output.
 * The summary tables are built from those stored values, so printSummary must be called only after
 * every benchmark has run. A ratio appears only once the floor's runs have been seen, which is why
 * the floor is registered first.
 */
#include "FloorRatioReporter.h"

#include "ProcessBlockBench.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace orvane::bench
{

namespace
{
    /** Reads "os:1/block:512" into its two values; false for other arguments. */
    bool parseArguments (const std::string& args, bool& oversampling, int& blockSize)
    {
        int os = 0;

        if (std::sscanf (args.c_str(), "os:%d/block:%d", &os, &blockSize) != 2)
            return false;

        oversampling = os != 0;
        return true;
    }

    double nanosPerSampleOf (const benchmark::BenchmarkReporter::Run& run)
    {
        const auto rate = run.counters.find ("items_per_second");
        // runBlocks counts one item per host sample, so the rate is samples per second, and 1e9
        // over it is nanoseconds per sample: 96e6 items/s gives about 10.4 ns. A missing or
        // non-positive rate gives 0, which every reader here takes as no data.
        return rate == run.counters.end() || rate->second.value <= 0.0 ? 0.0 : 1.0e9 / rate->second.value;
    }
}

void FloorRatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    // The runs arrive const, so they are copied before counters are added to them.
    auto annotated = runs;
    std::vector<std::pair<Run*, CaseKey>> processBlockRuns;

    for (auto& run : annotated)
    {
        const auto& function = run.run_name.function_name;
        CaseKey key;

        // rfind at position 0 tests for the prefix, so failed runs and other benchmarks, such as
        // the module slot cases, pass through unchanged.
        if (run.error_occurred || function.rfind (processBlockPrefix, 0) != 0
            || ! parseArguments (run.run_name.args, key.oversampling, key.blockSize))
            continue;

        // For example, "ProcessBlock/LowPass@scalar" becomes "LowPass@scalar".
        key.caseName = function.substr (std::string (processBlockPrefix).size());

        // Only per-repetition runs feed the medians; the mean and median aggregates would count
        // the same timings twice.
        if (run.run_type == Run::RT_Iteration)
        {
            if (std::find (caseOrder.begin(), caseOrder.end(), key.caseName) == caseOrder.end())
                caseOrder.push_back (key.caseName);

            nanosPerSample[key].push_back (nanosPerSampleOf (run));
        }

        // Spreads and coefficients of variation have no meaningful ratio.
        if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean" || run.aggregate_name == "median")
            processBlockRuns.emplace_back (&run, key);
    }

    // The floor is the median of every floor repetition stored so far, so a run at 15 ns against a
    // floor of 10 ns shows 1.5.
    for (auto& [run, key] : processBlockRuns)
        if (const auto floor = floorNanosPerSample (key); floor > 0.0)
            run->counters["floor"] = benchmark::Counter (nanosPerSampleOf (*run) / floor);

    ConsoleReporter::ReportRuns (annotated);
}

double FloorRatioReporter::medianNanosPerSample (const CaseKey& key) const
{
    const auto found = nanosPerSample.find (key);

    if (found == nanosPerSample.end() || found->second.empty())
        return 0.0;

    // The stored values are copied so that sorting leaves them untouched. With an even count the
    // two middle values are averaged: {8, 10, 12, 20} gives 11.
    auto values = found->second;
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double FloorRatioReporter::floorNanosPerSample (const CaseKey& key) const
{
    // Scalar cases are measured against "None@scalar" and vector cases against "None".
    return medianNanosPerSample ({ floorCaseName + std::string (isScalar (key.caseName) ? scalarSuffix : ""),
                                   key.oversampling, key.blockSize });
}

bool FloorRatioReporter::isScalar (const std::string& caseName)
{
    const std::string suffix (scalarSuffix);
    // The name must be strictly longer than the suffix, so the bare suffix alone does not count as
    // a scalar case.
    return caseName.size() > suffix.size() && caseName.compare (caseName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void FloorRatioReporter::printSummary (std::ostream& out) const
{
    static constexpr int blockSizes[] { 32, 128, 512, 2048 };

    for (const auto oversampling : { false, true })
    {
        out << "\nprocessBlock at " << benchSampleRate / 1000.0 << " kHz stereo, oversampling "
            << (oversampling ? "on" : "off") << ": median ns per sample / real-time factor / ratio to the floor ("
            << floorCaseName << ")\n";

        char line[256];
        std::snprintf (line, sizeof (line), "%-16s", "case");
        out << line;

        for (const auto blockSize : blockSizes)
        {
            std::snprintf (line, sizeof (line), " | %24s", ("block " + std::to_string (blockSize)).c_str());
            out << line;
        }

        out << '\n';

        for (const auto& caseName : caseOrder)
        {
            std::snprintf (line, sizeof (line), "%-16s", caseName.c_str());
            out << line;

            for (const auto blockSize : blockSizes)
            {
                const CaseKey key { caseName, oversampling, blockSize };
                const auto ns = medianNanosPerSample (key);
                const auto floor = floorNanosPerSample (key);

                // The real-time factor is one second of audio over its processing time: 10 ns per
                // sample at 48 kHz gives 1e9 / 480000, about 2083x. The ratio prints 0 when no
                // floor was measured.
                if (ns > 0.0)
                    std::snprintf (line, sizeof (line), " | %7.2f ns %7.1fx %5.2f", ns,
                                   1.0e9 / (ns * benchSampleRate), floor > 0.0 ? ns / floor : 0.0);
                else
                    std::snprintf (line, sizeof (line), " | %24s", "-");

                out << line;
            }

            out << '\n';
        }
    }

    printPathComparison (out);
}

void FloorRatioReporter::printPathComparison (std::ostream& out) const
{
    static constexpr int blockSizes[] { 32, 512 };
    char line[256];

    for (const auto oversampling : { false, true })
    {
        out << "\nSIMD path against the scalar reference (" << scalarSuffix << "), oversampling " << (oversampling ? "on" : "off")
            << ": median ns per sample, scalar / vector, speed-up; and the vector path's cost per sample at block 32 over block 512\n";
        std::snprintf (line, sizeof (line), "%-16s", "case");
        out << line;

        for (const auto blockSize : blockSizes)
        {
            std::snprintf (line, sizeof (line), " | %28s", ("block " + std::to_string (blockSize)).c_str());
            out << line;
        }

        out << " | 32 / 512\n";

        for (const auto& caseName : caseOrder)
        {
            // Scalar cases get no row of their own; each vector case is shown next to its
            // "@scalar" twin.
            if (isScalar (caseName))
                continue;

            std::snprintf (line, sizeof (line), "%-16s", caseName.c_str());
            out << line;

            for (const auto blockSize : blockSizes)
            {
                const auto vector = medianNanosPerSample ({ caseName, oversampling, blockSize });
                const auto scalar = medianNanosPerSample ({ caseName + scalarSuffix, oversampling, blockSize });

                if (vector > 0.0 && scalar > 0.0)
                    std::snprintf (line, sizeof (line), " | %8.2f / %8.2f  %5.2fx", scalar, vector, scalar / vector);
                else
                    std::snprintf (line, sizeof (line), " | %28s", "-");

                out << line;
            }

            // Above 1, a sample costs more in small blocks: 12 ns at 32 and 8 ns at 512 print
            // 1.50.
            const auto small = medianNanosPerSample ({ caseName, oversampling, 32 });
            const auto large = medianNanosPerSample ({ caseName, oversampling, 512 });

            if (small > 0.0 && large > 0.0)
                std::snprintf (line, sizeof (line), " | %8.2f\n", small / large);
            else
                std::snprintf (line, sizeof (line), " | %8s\n", "-");

            out << line;
        }
    }
}

} // namespace orvane::bench
