// Preloaded into the tests that run on a virtual display (LD_PRELOAD): records on
// which thread each GLX context is current and stops the process, with a report
// on stderr, when a context is made current on one thread, or destroyed, while it
// is still current on another.
//
// GLX allows a context to be current on one thread at a time, but Mesa does not
// check it: a context destroyed while current on another thread is freed at once,
// and that thread's next glXMakeCurrent reads freed memory while it unbinds it.
// The crash comes much later than the fault, and only now and then; this check
// stops at the fault itself.

#include <GL/glx.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace
{

struct Thread
{
    long id;
    char name[16];
};

Thread thisThread()
{
    Thread thread { syscall (SYS_gettid), {} };
    pthread_getname_np (pthread_self(), thread.name, sizeof (thread.name));
    return thread;
}

[[noreturn]] void fault (const char* what, GLXContext context, const Thread& holder)
{
    const auto caller = thisThread();
    std::fprintf (stderr, "GLX thread check: context %p %s on thread %ld (%s) while it is current on thread %ld (%s)\n",
                  (void*) context, what, caller.id, caller.name, holder.id, holder.name);
    std::abort();
}

/** Where each context is current, and how many contexts were ever bound. */
class Bindings
{
public:
    /** Stops the process if the context is current on a thread other than the caller's. */
    void expectFreeOrMine (GLXContext context, const char* what)
    {
        if (context == nullptr)
            return;

        const std::lock_guard<std::mutex> lock (mutex);

        if (const auto found = holders.find (context); found != holders.end() && found->second.id != syscall (SYS_gettid))
            fault (what, context, found->second);
    }

    /** The caller's thread now has this context current (nullptr: none). */
    void bound (GLXContext context)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (current != nullptr)
            holders.erase (current);

        current = context;

        if (context != nullptr)
        {
            holders[context] = thisThread();

            if (everBound.insert (context).second)
                ++contextsBound;
        }
    }

    /** The context is gone; a later context at the same address is a new one. */
    void destroyed (GLXContext context)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        everBound.erase (context);
    }

    int numberOfContextsBound()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return contextsBound;
    }

private:
    std::mutex mutex;
    std::unordered_map<GLXContext, Thread> holders;
    std::unordered_set<GLXContext> everBound;
    int contextsBound = 0;

    static thread_local GLXContext current;
};

thread_local GLXContext Bindings::current = nullptr;

Bindings& bindings()
{
    static Bindings instance;
    return instance;
}

/** The library's own function, from the libGL that the plug-in links. */
template <typename Function>
Function real (const char* name)
{
    static_assert (sizeof (Function) == sizeof (void*));
    static void* const libGL = dlopen ("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    auto* const symbol = libGL != nullptr ? dlsym (libGL, name) : nullptr;

    if (symbol == nullptr)
    {
        std::fprintf (stderr, "GLX thread check: %s not found in libGL.so.1\n", name);
        std::abort();
    }

    return reinterpret_cast<Function> (symbol);
}

} // namespace

extern "C"
{

Bool glXMakeCurrent (Display* display, GLXDrawable drawable, GLXContext context)
{
    static const auto next = real<decltype (&glXMakeCurrent)> ("glXMakeCurrent");

    bindings().expectFreeOrMine (context, "made current");
    const auto result = next (display, drawable, context);

    if (result)
        bindings().bound (context);

    return result;
}

Bool glXMakeContextCurrent (Display* display, GLXDrawable draw, GLXDrawable read, GLXContext context)
{
    static const auto next = real<decltype (&glXMakeContextCurrent)> ("glXMakeContextCurrent");

    bindings().expectFreeOrMine (context, "made current");
    const auto result = next (display, draw, read, context);

    if (result)
        bindings().bound (context);

    return result;
}

void glXDestroyContext (Display* display, GLXContext context)
{
    static const auto next = real<decltype (&glXDestroyContext)> ("glXDestroyContext");

    bindings().expectFreeOrMine (context, "destroyed");
    bindings().destroyed (context);
    next (display, context);
}

/** For the tests: how many contexts have been made current for the first time. */
__attribute__ ((visibility ("default"))) int orvaneGlxContextsBound()
{
    return bindings().numberOfContextsBound();
}

} // extern "C"
