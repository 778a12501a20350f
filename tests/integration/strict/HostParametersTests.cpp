// What the host owes the processor must reach it whole: a change that does not
// fit in one process call's parameter changes would otherwise be lost unseen.

#include "HostParameters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

namespace orvane::strict
{
namespace
{

// One case: how many parameters get changes, how many changes each gets, and whether that must fit
// in one process call.
struct OwedChanges
{
    const char* name;
    int numParameters;
    int changesOfEach;
    bool fits;
};

// Lets gtest print a case by its name alone.
void PrintTo (const OwedChanges& owed, std::ostream* out) { *out << owed.name; }

class ChangesOwedToTheProcessor : public ::testing::TestWithParam<OwedChanges> {};

TEST_P (ChangesOwedToTheProcessor, GoIntoOneProcessCallOrFailLoudly)
{
    const auto& owed = GetParam();
    HostParameters parameters;

    // The outer loop is over changes, so the owed list interleaves ids: 0, 1, 0, 1 for two
    // parameters with two changes each.
    for (int change = 0; change < owed.changesOfEach; ++change)
        for (int parameter = 0; parameter < owed.numParameters; ++parameter)
            parameters.sendAtNextProcess ((Steinberg::Vst::ParamID) parameter, 0.5);

    // owned takes the object's single starting reference, so the changes are released at the end
    // of the test.
    auto changes = Steinberg::owned (new ParameterChanges());

    if (owed.fits)
    {
        parameters.takeChangesForProcess (*changes);
        EXPECT_EQ (changes->getParameterCount(), owed.numParameters);
        // Parameter 0 stands for all of them, since every parameter gets the same number of
        // changes.
        EXPECT_EQ (changes->getParameterData (0)->getPointCount(), owed.changesOfEach);
    }
    else
    {
        EXPECT_THROW (parameters.takeChangesForProcess (*changes), std::runtime_error);
    }
}

// Each limit is tried exactly at its capacity and one past it, for parameters and for changes of
// one parameter.
const OwedChanges owedChanges[] = {
    { "AsManyParametersAsFit", ParameterChanges::capacity, 1, true },
    { "OneParameterTooMany", ParameterChanges::capacity + 1, 1, false },
    { "AsManyChangesOfOneParameterAsFit", 1, ParamValueQueue::capacity, true },
    { "OneChangeOfAParameterTooMany", 1, ParamValueQueue::capacity + 1, false },
};

// Cases are named by their name field in the test output.
INSTANTIATE_TEST_SUITE_P (StrictHost, ChangesOwedToTheProcessor, ::testing::ValuesIn (owedChanges),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
} // namespace orvane::strict
