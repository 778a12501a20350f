// The GLX thread check on its own, on a virtual display: it must stop the process
// at each fault it is there for, and let a context pass between threads that
// release it first, as JUCE's render and message threads do.

#include "GlxThreadCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

// After the test framework: X11's macros (None, Bool) would break its headers.
#include <GL/glx.h>

namespace orvane::test
{
namespace
{

/** A GL context on a small pbuffer of the display. */
class GlxThreadCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GE (glxContextsBound(), 0) << "the GLX thread check is not preloaded (ORVANE_XVFB_PRELOAD)";

        // Several threads use the one connection.
        XInitThreads();
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr) << "no X display";

        const int wanted[] = { GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None };
        int count = 0;
        configs = glXChooseFBConfig (display, DefaultScreen (display), wanted, &count);
        ASSERT_GT (count, 0) << "the display offers no pbuffer configuration";

        const int size[] = { GLX_PBUFFER_WIDTH, 4, GLX_PBUFFER_HEIGHT, 4, None };
        pbuffer = glXCreatePbuffer (display, configs[0], size);
        context = glXCreateNewContext (display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        ASSERT_NE (context, nullptr);
    }

    void TearDown() override
    {
        if (context != nullptr)
            glXDestroyContext (display, context);

        if (pbuffer != 0)
            glXDestroyPbuffer (display, pbuffer);

        if (configs != nullptr)
            XFree (configs);

        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool bind()     { return glXMakeCurrent (display, pbuffer, context) == True; }
    void release()  { glXMakeCurrent (display, None, nullptr); }

    /** Runs action on this thread while another thread has the context current. */
    void whileCurrentOnAnotherThread (const std::function<void()>& action)
    {
        std::promise<void> bound, done;

        std::thread holder ([&]
        {
            bind();
            bound.set_value();
            done.get_future().wait();
            release();
        });

        bound.get_future().wait();
        action();
        done.set_value();
        holder.join();
    }

    Display* display = nullptr;
    GLXFBConfig* configs = nullptr;
    GLXPbuffer pbuffer = 0;
    GLXContext context = nullptr;
};

TEST_F (GlxThreadCheckTest, StopsAtAContextUsedWhileCurrentOnAnotherThread)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_DEATH (whileCurrentOnAnotherThread ([this] { bind(); }),
                  "context .* made current on thread .* while it is current on thread");

    EXPECT_DEATH (whileCurrentOnAnotherThread ([this] { glXDestroyContext (display, context); }),
                  "context .* destroyed on thread .* while it is current on thread");
}

TEST_F (GlxThreadCheckTest, LetsAReleasedContextMoveToAnotherThread)
{
    const auto boundBefore = glxContextsBound();

    std::thread ([this]
    {
        ASSERT_TRUE (bind());
        release();
    }).join();

    ASSERT_TRUE (bind());
    release();

    EXPECT_EQ (glxContextsBound(), boundBefore + 1) << "one context, made current on two threads in turn";
}

} // namespace
} // namespace orvane::test
