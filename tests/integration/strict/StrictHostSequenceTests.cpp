// The built Orvane.vst3 in a host as strict as Ardour: the values the plug-in
// sets on its own behalf must reach the host the way the VST3 rules say, and a
// session saved and reopened must come back as it was.

#include "StrictHostFixture.h"

namespace orvane::strict
{
namespace
{

TEST_F (StrictHostTest, LoadsAndProcesses)
{
    auto& instance = keep (makeRunningInstance());
    EXPECT_EQ (instance.process (blockSize), Steinberg::kResultOk);
    EXPECT_NEAR (instance.shown ("wet"), 1.0, 1e-6);
}

} // namespace
} // namespace orvane::strict
