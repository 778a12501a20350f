#pragma once

#include <juce_core/juce_core.h>
#include <functional>

namespace orvane::host
{

/** Lets `write` fill a temporary file next to `target`, then renames it over the
    target, so that a failure never leaves a half-written target behind.
    `write` returns false when it failed; that, or a failed rename, throws HostError.
*/
void writeAtomically (const juce::File& target, const std::function<bool (const juce::File& temporary)>& write);

} // namespace orvane::host
