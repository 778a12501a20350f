// The strict host's run loop, on its own: it must dispatch the way a host's
// loop does, or the plug-in's tests pass or fail for the host's sake.

#include "HostRunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace orvane::strict
{
namespace
{

using namespace Steinberg;
using namespace std::chrono_literals;

class CountingTimer : public HostObject<Linux::ITimerHandler>
{
public:
    void PLUGIN_API onTimer() override
    {
        ++calls;

        if (whenCalled)
            whenCalled();
    }

    int calls = 0;
    std::function<void()> whenCalled;
};

class CountingEventHandler : public HostObject<Linux::IEventHandler>
{
public:
    void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override
    {
        ++calls;

        if (whenCalled)
            whenCalled();
    }

    int calls = 0;
    std::function<void()> whenCalled;
};

/** A run loop whose UI thread is the test's, and a pipe with data waiting to be read. */
class HostRunLoopTest : public ::testing::Test
{
protected:
    HostRunLoopTest()
    {
        if (::pipe (pipeEnds) != 0 || ::write (pipeEnds[1], "x", 1) != 1)
            throw std::runtime_error ("cannot make a readable pipe");
    }

    ~HostRunLoopTest() override
    {
        ::close (pipeEnds[0]);
        ::close (pipeEnds[1]);
    }

    ThreadCheck threads;
    IPtr<HostRunLoop> loop { owned (new HostRunLoop (threads)) };
    int pipeEnds[2] {};
};

// Both timers are due in the same pass: the first one takes the second back.
TEST_F (HostRunLoopTest, CallsNoTimerThatAnEarlierTimerOfTheSamePassTookBack)
{
    auto first = owned (new CountingTimer());
    auto second = owned (new CountingTimer());
    first->whenCalled = [&] { loop->unregisterTimer (second); };

    loop->registerTimer (first, 1);
    loop->registerTimer (second, 1);
    std::this_thread::sleep_for (5ms);
    loop->pump (5ms);

    EXPECT_GT (first->calls, 0);
    EXPECT_EQ (second->calls, 0) << "the loop called a timer after it was unregistered";

    loop->unregisterTimer (first);
    EXPECT_EQ (loop->numberOfRegistrations(), 0);
}

// Both handlers watch a readable descriptor: the first one takes the second back.
TEST_F (HostRunLoopTest, CallsNoEventHandlerThatAnEarlierOneOfTheSamePassTookBack)
{
    auto first = owned (new CountingEventHandler());
    auto second = owned (new CountingEventHandler());
    first->whenCalled = [&] { loop->unregisterEventHandler (second); };

    loop->registerEventHandler (first, pipeEnds[0]);
    loop->registerEventHandler (second, pipeEnds[0]);
    loop->pump (5ms);

    EXPECT_GT (first->calls, 0);
    EXPECT_EQ (second->calls, 0) << "the loop called an event handler after it was unregistered";

    loop->unregisterEventHandler (first);
    EXPECT_EQ (loop->numberOfRegistrations(), 0);
}

} // namespace
} // namespace orvane::strict
