#pragma once

#include <atomic>

namespace orvane
{

/** Hands one parameter's latest value from whatever thread changed it to the
    thread that applies it, without a lock.

    The value is stored before the flag is raised (release) and the flag is taken
    before the value is read (acquire), so the taker never acts on a value older
    than the one whose flag it took. Changes published between two takes merge:
    the taker sees only the last value.
*/
struct PendingChange
{
    PendingChange() = default;
    PendingChange (const PendingChange&) = delete;
    PendingChange& operator= (const PendingChange&) = delete;

    void publish (float newValue) noexcept
    {
        value.store (newValue, std::memory_order_relaxed);
        pending.store (true, std::memory_order_release);
    }

    /** Lowers the flag; returns true and the latest value if it was raised. */
    bool take (float& latest) noexcept
    {
        // The plain load first keeps the common case (nothing changed) free of
        // a locked read-modify-write; the exchange still decides who takes it.
        if (! pending.load (std::memory_order_relaxed) || ! pending.exchange (false, std::memory_order_acquire))
            return false;

        latest = value.load (std::memory_order_relaxed);
        return true;
    }

    float latest() const noexcept { return value.load (std::memory_order_relaxed); }

    std::atomic<float> value { 0.0f };
    std::atomic<bool> pending { false };
};

} // namespace orvane
