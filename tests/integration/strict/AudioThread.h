#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane::strict
{

/** The host's audio thread: one thread for the instance's whole life, as a
    host's engine thread is, running one job at a time while the caller waits.
*/
class AudioThread
{
public:
    AudioThread();
    ~AudioThread();

    AudioThread (const AudioThread&) = delete;
    AudioThread& operator= (const AudioThread&) = delete;

    /** Runs job on the audio thread and returns once it has finished. */
    void run (const std::function<void()>& job);

private:
    void loop();

    std::mutex mutex;
    std::condition_variable wake;
    const std::function<void()>* pending = nullptr;
    bool quit = false;
    std::thread thread;
};

} // namespace orvane::strict
