/*
 * Runs jobs on one long-lived thread. run hands loop the job's address through pending under the
 * mutex. It then waits on the same condition variable until loop clears pending, so only one job
 * runs at a time and the job outlives its use.
 */
#include "AudioThread.h"

namespace orvane::strict
{

AudioThread::AudioThread() : thread ([this] { loop(); }) {}

AudioThread::~AudioThread()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        quit = true;
    }

    wake.notify_all();
    thread.join();
}

void AudioThread::run (const std::function<void()>& job)
{
    std::unique_lock<std::mutex> lock (mutex);
    pending = &job;
    wake.notify_all();
    wake.wait (lock, [this] { return pending == nullptr; });
}

void AudioThread::loop()
{
    std::unique_lock<std::mutex> lock (mutex);

    for (;;)
    {
        wake.wait (lock, [this] { return quit || pending != nullptr; });

        if (quit)
            return;

        // The mutex is released while the job runs, so the destructor can still take it. pending
        // stays set meanwhile, which keeps run waiting.
        lock.unlock();
        (*pending)();
        lock.lock();

        pending = nullptr;
        wake.notify_all();
    }
}

} // namespace orvane::strict
