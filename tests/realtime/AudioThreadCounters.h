#pragma once

#include <utility>

namespace orvane::test
{

/** What one thread did inside a counting window that an audio thread must never do. */
struct AudioThreadEvents
{
    int allocations = 0;   // malloc, calloc, realloc, the aligned allocators, and so operator new
    int locks = 0;         // mutex, read-write and spin locks, tried or not
    int waits = 0;         // condition, semaphore and sleep waits, and yields
    const char* first = "";   // the function behind the first event, to tell where to look

    int total() const noexcept { return allocations + locks + waits; }
};

namespace detail
{
    void beginCounting (AudioThreadEvents& events) noexcept;
    void endCounting() noexcept;
}

/** Runs fn and returns what the calling thread did inside it; other threads are
    not counted. The test binary interposes the C library's functions to see this,
    so it catches what JUCE and the standard library do as well as our own code.
*/
template <typename Fn>
AudioThreadEvents countOnThisThread (Fn&& fn)
{
    AudioThreadEvents events;

    struct Window
    {
        explicit Window (AudioThreadEvents& e) noexcept { detail::beginCounting (e); }
        ~Window()                                        { detail::endCounting(); }
    } window { events };

    std::forward<Fn> (fn)();
    return events;
}

} // namespace orvane::test
