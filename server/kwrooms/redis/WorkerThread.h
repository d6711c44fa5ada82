#pragma once
// One thread that runs posted jobs in the order they were posted: the blocking Redis calls run
// here, away from the node's I/O thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kwrooms {

class WorkerThread {
public:
    // `last` runs on the thread after every job, when the worker stops.
    explicit WorkerThread(std::function<void()> last = {});
    // Runs the jobs still queued and `last`, then stops.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void post(std::function<void()> job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::function<void()> last_;
    std::thread thread_;  // last: starts once the queue exists
};

}  // namespace kwrooms
