// Interposes the C library's allocation, lock and wait functions for the whole
// test binary. Every call is passed on unchanged; a call made inside a counting
// window, on the window's own thread, is counted first. operator new, std::mutex,
// std::condition_variable and JUCE's locks and events all end up here.

#include "AudioThreadCounters.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <ctime>
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <unistd.h>

namespace orvane::test
{
namespace
{
    // A plain pointer: reading it needs no initialisation, so it is safe in the
    // interposers whenever they run, even before main.
    thread_local AudioThreadEvents* eventsOfThisThread = nullptr;

    // Which counter a call raises; each interposer below passes one of these to note.
    enum class Kind { allocation, lock, wait };

    // Called first by every interposer, on whatever thread makes the call; a thread outside a
    // counting window finds no events and returns at once, so its call is passed on uncounted.
    void note (Kind kind, const char* function) noexcept
    {
        auto* events = eventsOfThisThread;

        if (events == nullptr)
            return;

        // While events->total() is zero, this call is the first seen in the window and its name is
        // kept in first; later calls only raise their counter.
        if (events->total() == 0)
            events->first = function;

        switch (kind)
        {
            case Kind::allocation: ++events->allocations; break;
            case Kind::lock:       ++events->locks; break;
            case Kind::wait:       ++events->waits; break;
        }
    }

    /** The C library's own definition of an interposed function. */
    template <typename Fn>
    Fn next (std::atomic<void*>& cache, const char* name) noexcept
    {
        // Relaxed order is enough: threads racing on the first call each look up the same symbol
        // and store the same pointer.
        auto* function = cache.load (std::memory_order_relaxed);

        if (function == nullptr)
        {
            // RTLD_NEXT finds the next definition after this binary's own, the C library's,
            // instead of the interposer itself, which would call itself again.
            function = dlsym (RTLD_NEXT, name);
            cache.store (function, std::memory_order_relaxed);
        }

        return reinterpret_cast<Fn> (function);
    }
}

namespace detail
{
    // The window belongs to the calling thread only; calling again points it at the new events,
    // and endCounting closes it whatever was open.
    void beginCounting (AudioThreadEvents& events) noexcept  { eventsOfThisThread = &events; }
    void endCounting() noexcept                              { eventsOfThisThread = nullptr; }
}
} // namespace orvane::test

using orvane::test::Kind;
using orvane::test::note;

// Counts a call, then passes it on to the C library's definition.
#define ORVANE_COUNT_AND_FORWARD(kind, function, ...)                                  \
    note (kind, #function);                                                            \
    static std::atomic<void*> cache { nullptr };                                       \
    return orvane::test::next<decltype (&function)> (cache, #function) (__VA_ARGS__)

//==============================================================================
// Allocation. glibc's allocator lives on behind its __libc_ names, so these
// interposers need no dlsym, which itself allocates.
extern "C"
{
    void* __libc_malloc (std::size_t) noexcept;
    void* __libc_calloc (std::size_t, std::size_t) noexcept;
    void* __libc_realloc (void*, std::size_t) noexcept;
    void* __libc_memalign (std::size_t, std::size_t) noexcept;

    // Each allocation interposer counts before allocating, so a call that then fails is counted as
    // well.
    void* malloc (std::size_t size) noexcept
    {
        note (Kind::allocation, "malloc");
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        note (Kind::allocation, "calloc");
        return __libc_calloc (count, size);
    }

    // Every realloc counts as one allocation, whatever its pointer or size.
    void* realloc (void* p, std::size_t size) noexcept
    {
        note (Kind::allocation, "realloc");
        return __libc_realloc (p, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        note (Kind::allocation, "memalign");
        return __libc_memalign (alignment, size);
    }

    // Served by the same __libc_memalign as memalign, so both reach glibc's aligned allocator the
    // same way.
    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        note (Kind::allocation, "aligned_alloc");
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        note (Kind::allocation, "posix_memalign");

        // The alignment must be a power of two and a multiple of sizeof(void*): on a 64-bit build
        // 64 passes, while 24 is a multiple of 8 but 24 & 23 is 16, so it gives EINVAL without
        // allocating, though it has already been counted.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        auto* p = __libc_memalign (alignment, size);

        // Errors come back as the return value, with *result left as it was.
        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    //==============================================================================
    // Locks
    int pthread_mutex_lock (pthread_mutex_t* m) noexcept                 { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_mutex_lock, m); }
    // Each expansion of the macro declares its own static cache, so every interposer looks up its
    // own symbol once. Try-locks count as locks whether or not they get the mutex.
    int pthread_mutex_trylock (pthread_mutex_t* m) noexcept              { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_mutex_trylock, m); }
    int pthread_mutex_timedlock (pthread_mutex_t* m, const timespec* t) noexcept
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_mutex_timedlock, m, t); }
    int pthread_mutex_clocklock (pthread_mutex_t* m, clockid_t c, const timespec* t) noexcept
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_mutex_clocklock, m, c, t); }
    // Read and write acquisitions of a rwlock, plain, try, timed and clock-based, all count as
    // locks.
    int pthread_rwlock_rdlock (pthread_rwlock_t* l) noexcept             { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_rdlock, l); }
    int pthread_rwlock_wrlock (pthread_rwlock_t* l) noexcept             { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_wrlock, l); }
    int pthread_rwlock_tryrdlock (pthread_rwlock_t* l) noexcept          { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_tryrdlock, l); }
    int pthread_rwlock_trywrlock (pthread_rwlock_t* l) noexcept          { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_trywrlock, l); }
    int pthread_rwlock_timedrdlock (pthread_rwlock_t* l, const timespec* t) noexcept
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_timedrdlock, l, t); }
    int pthread_rwlock_timedwrlock (pthread_rwlock_t* l, const timespec* t) noexcept
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_timedwrlock, l, t); }
    int pthread_rwlock_clockrdlock (pthread_rwlock_t* l, clockid_t c, const timespec* t) noexcept
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_clockrdlock, l, c, t); }
    int pthread_rwlock_clockwrlock (pthread_rwlock_t* l, clockid_t c, const timespec* t) noexcept
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_rwlock_clockwrlock, l, c, t); }
    // A spin lock never sleeps but still counts as a lock.
    int pthread_spin_lock (pthread_spinlock_t* l) noexcept               { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_spin_lock, l); }
    int pthread_spin_trylock (pthread_spinlock_t* l) noexcept            { ORVANE_COUNT_AND_FORWARD (Kind::lock, pthread_spin_trylock, l); }

    //==============================================================================
    // Waits
    int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)        { ORVANE_COUNT_AND_FORWARD (Kind::wait, pthread_cond_wait, c, m); }
    // Timed and clock-based waits count once per call, whether they time out or are woken.
    int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const timespec* t)
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::wait, pthread_cond_timedwait, c, m, t); }
    int pthread_cond_clockwait (pthread_cond_t* c, pthread_mutex_t* m, clockid_t clock, const timespec* t)
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::wait, pthread_cond_clockwait, c, m, clock, t); }
    // Semaphore waits count whether they block or return at once.
    int sem_wait (sem_t* s)                                              { ORVANE_COUNT_AND_FORWARD (Kind::wait, sem_wait, s); }
    int sem_timedwait (sem_t* s, const timespec* t)                      { ORVANE_COUNT_AND_FORWARD (Kind::wait, sem_timedwait, s, t); }
    int sem_clockwait (sem_t* s, clockid_t c, const timespec* t)         { ORVANE_COUNT_AND_FORWARD (Kind::wait, sem_clockwait, s, c, t); }
    // Sleeps count as waits, each call once, whatever the time asked for.
    int nanosleep (const timespec* t, timespec* rest)                    { ORVANE_COUNT_AND_FORWARD (Kind::wait, nanosleep, t, rest); }
    int clock_nanosleep (clockid_t c, int flags, const timespec* t, timespec* rest)
                                                                         { ORVANE_COUNT_AND_FORWARD (Kind::wait, clock_nanosleep, c, flags, t, rest); }
    int usleep (useconds_t microseconds)                                 { ORVANE_COUNT_AND_FORWARD (Kind::wait, usleep, microseconds); }
    // Written out without the macro, but it does the same: counts the call as a wait, then
    // forwards through its own cached lookup.
    int sched_yield() noexcept
    {
        note (Kind::wait, "sched_yield");
        static std::atomic<void*> cache { nullptr };
        return orvane::test::next<decltype (&sched_yield)> (cache, "sched_yield")();
    }
}
