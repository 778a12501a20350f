#pragma once

#include <functional>

namespace orvane::host
{

/** Runs the message loop in short steps until `done` returns true or `timeoutMs`
    have passed, and returns what `done` says then. Message thread only.
*/
bool runMessageLoopUntil (const std::function<bool()>& done, int timeoutMs);

} // namespace orvane::host
