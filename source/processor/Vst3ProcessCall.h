#pragma once

#include "HostNotifier.h"

#include <optional>

namespace orvane
{

/** Implemented by a processor that tells a VST3 host of its own changes through
    a HostNotifier, so that the VST3 wrapper can reach that notifier. */
class HostNotifierOwner
{
public:
    virtual ~HostNotifierOwner() = default;
    virtual HostNotifier& getHostNotifier() noexcept = 0;
};

/** One process call from a VST3 host, held by the VST3 wrapper from before it
    applies the call's parameter changes until the call returns.

    - The values the processor sets in answer to those changes (an automated A/B
      switch loading B, an un-mute resetting a gain) go back as the call's own
      output parameter changes through announceChanges, also when the wrapper
      processes no block: a call that only flushes parameters, or one whose
      block is longer than the wrapper's buffers.
    - A process call on the host's UI thread (hosts that render offline there,
      validators) is a host call no restart may come from: a host may answer a
      restart by deactivating the processor, which it must not do from inside
      its own process call.

    It allocates nothing and takes no lock; without a notifier (other processors)
    it does nothing.
*/
class Vst3ProcessCall
{
public:
    /** The processor's notifier, or nullptr for a processor without one. The
        wrapper looks it up once, when it creates the processor, rather than in
        every process call. */
    static HostNotifier* notifierOf (juce::AudioProcessor& processor) noexcept
    {
        auto* owner = dynamic_cast<HostNotifierOwner*> (&processor);
        return owner != nullptr ? &owner->getHostNotifier() : nullptr;
    }

    explicit Vst3ProcessCall (HostNotifier* processorsNotifier) noexcept : notifier (processorsNotifier)
    {
        if (notifier != nullptr)
            hostCall.emplace (*notifier, HostNotifier::HostCall::Kind::processing);
    }

    /** Passes the values set so far in this call on to the controller; call it
        before the call's output parameter changes are written. */
    void announceChanges() noexcept
    {
        if (notifier != nullptr)
            notifier->announceProcessedChanges();
    }

private:
    HostNotifier* notifier = nullptr;
    std::optional<HostNotifier::HostCall> hostCall;

    JUCE_DECLARE_NON_COPYABLE (Vst3ProcessCall)
};

} // namespace orvane
