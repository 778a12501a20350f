// The strict host's instance, where a test hands it a block of its own: the
// block must come back fit to be used again.

#include "StrictHostFixture.h"

namespace orvane::strict
{
namespace
{

using StrictInstanceBlocks = StrictHostTest;

TEST_F (StrictInstanceBlocks, KeepTheCallersProcessContextAndNoneOfTheHosts)
{
    auto& instance = keep (makeRunningInstance());

    StereoBlock withoutContext (blockSize);
    ASSERT_EQ (instance.process (withoutContext.data), Steinberg::kResultOk);
    EXPECT_EQ (withoutContext.data.processContext, nullptr)
        << "the block still points at the context of a process call that is over";

    Steinberg::Vst::ProcessContext callersContext {};
    callersContext.sampleRate = sampleRate;
    StereoBlock withContext (blockSize);
    withContext.data.processContext = &callersContext;
    ASSERT_EQ (instance.process (withContext.data), Steinberg::kResultOk);
    EXPECT_EQ (withContext.data.processContext, &callersContext) << "the host dropped the caller's own context";
}

} // namespace
} // namespace orvane::strict
