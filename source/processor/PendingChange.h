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

        if (anyPending != nullptr)
            anyPending->store (true, std::memory_order_release);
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
    std::atomic<bool>* anyPending = nullptr;   // the flag of the set this change belongs to, if any
};

/** A fixed number of PendingChanges with one flag raised by every publish, so the
    taker can skip looking at each of them when none has changed.

    Each change raises its own flag before the set's, so a taker that lowers the
    set's flag and then takes each change misses nothing: a publish it does not
    see yet raises the set's flag again for the next round.
*/
template <int numChanges>
class PendingChangeSet
{
public:
    PendingChangeSet() noexcept
    {
        for (auto& change : changes)
            change.anyPending = &anyPending;
    }

    PendingChange& operator[] (int index) noexcept               { return changes[index]; }
    const PendingChange& operator[] (int index) const noexcept   { return changes[index]; }

    /** Lowers the set's flag; returns true if any change may have been published since the last call. */
    bool takeAny() noexcept
    {
        return anyPending.load (std::memory_order_relaxed) && anyPending.exchange (false, std::memory_order_acquire);
    }

private:
    PendingChange changes[(size_t) numChanges];
    std::atomic<bool> anyPending { false };
};

} // namespace orvane
