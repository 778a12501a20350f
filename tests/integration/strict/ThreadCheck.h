#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane::strict
{

/** The host's record of where, and from inside what, the plug-in called it. A
    VST3 host expects every call from the plug-in's controller side (component
    handler, run loop, plug frame) on its UI thread, the thread that created this
    object; every other call is kept so that a test can fail on it, and so is
    every call that a real host would not survive where it came.
*/
class ThreadCheck
{
public:
    ThreadCheck() : uiThread (std::this_thread::get_id()) {}

    bool isUiThread() const     { return std::this_thread::get_id() == uiThread; }

    /** Notes a call from the plug-in; any thread. */
    void record (const std::string& callback)
    {
        if (isUiThread())
            return;

        const std::lock_guard<std::mutex> lock (mutex);
        offThreadCalls.push_back (callback);
    }

    /** Notes a call that a real host would not survive, whatever its thread. */
    void refuse (const std::string& callback)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        refusedCalls.push_back (callback);
    }

    /** Every call that came from another thread than the UI thread, in order. */
    std::vector<std::string> callsOffTheUiThread() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return offThreadCalls;
    }

    /** Every call noted by refuse, in order. */
    std::vector<std::string> callsRefused() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return refusedCalls;
    }

private:
    const std::thread::id uiThread;
    mutable std::mutex mutex;
    std::vector<std::string> offThreadCalls;
    std::vector<std::string> refusedCalls;
};

} // namespace orvane::strict
