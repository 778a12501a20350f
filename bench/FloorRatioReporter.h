#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace orvane::bench
{

/** The console output, with each processBlock case's cost per sample also given as
    a ratio ("floor") to the floor case at the same oversampling, block size and
    path of the same run, a summary table of the medians at the end, and the
    fastest path against the scalar reference.

    The floor is registered before the other cases, so its runs arrive first. */
class FloorRatioReporter : public benchmark::ConsoleReporter
{
public:
    FloorRatioReporter() : ConsoleReporter (OO_Tabular) {}

    void ReportRuns (const std::vector<Run>& runs) override;

    /** One table per oversampling setting: case by block size, with the median ns
        per sample, the real-time factor and the ratio to the floor. */
    void printSummary (std::ostream& out) const;

    /** Each case on the fastest path against its scalar reference run, at blocks of
        32 and 512, and the fast path's cost per sample at 32 over 512. */
    void printPathComparison (std::ostream& out) const;

private:
    struct CaseKey
    {
        std::string caseName;
        bool oversampling;
        int blockSize;

        bool operator< (const CaseKey& other) const
        {
            return std::tie (oversampling, caseName, blockSize) < std::tie (other.oversampling, other.caseName, other.blockSize);
        }
    };

    double medianNanosPerSample (const CaseKey& key) const;
    double floorNanosPerSample (const CaseKey& key) const;   // the floor on the same path
    static bool isScalar (const std::string& caseName);

    std::map<CaseKey, std::vector<double>> nanosPerSample;   // one entry per repetition
    std::vector<std::string> caseOrder;
};

} // namespace orvane::bench
