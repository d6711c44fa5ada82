/*
 * Passes jobs through a queue guarded by one mutex to a single thread.
 */
#include "kwrooms/redis/WorkerThread.h"

#include <utility>

namespace kwrooms {

WorkerThread::WorkerThread(std::function<void()> last) : last_(std::move(last)), thread_([this] { run(); }) {}

WorkerThread::~WorkerThread() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerThread::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping alone does not end the loop: it ends once the queue is empty as well, so
            // jobs already posted still run.
            if (jobs_.empty()) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so post() never waits for a slow job and a job may post
        // another.
        job();
    }
    if (last_) last_();
}

}  // namespace kwrooms
