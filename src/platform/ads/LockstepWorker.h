#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace st {

// A worker thread that keeps step with the game clock: tasks carry a due time (unscaled
// microseconds) and run on the worker, but only inside RunUntil, which the main thread calls
// once a frame and which returns when every task due by then has run. The work is really on
// another thread, and yet a run is repeatable: nothing on the worker overlaps a frame.
class LockstepWorker {
public:
    LockstepWorker();
    ~LockstepWorker();
    LockstepWorker(const LockstepWorker&) = delete;
    LockstepWorker& operator=(const LockstepWorker&) = delete;

    // Any thread, tasks included. Tasks due at the same time run in the order they were posted.
    void Post(int64_t dueUs, std::function<void()> task);
    // Main thread: runs every task due by nowUs (also those that tasks post meanwhile) and waits.
    void RunUntil(int64_t nowUs);
    // The time of the last RunUntil; tasks read it as "now".
    int64_t now() const;
    // Drops what is pending and ends the thread. Called by the destructor.
    void Stop();
    size_t pending() const;
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Task {
        int64_t due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    bool HasDueLocked() const { return !tasks_.empty() && tasks_.top().due <= now_; }
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // worker: there is due work, or stop
    std::condition_variable idle_;  // main: the worker has run out of due work
    std::priority_queue<Task, std::vector<Task>, Later> tasks_;
    uint64_t nextSeq_ = 1;
    int64_t now_ = 0;
    bool open_ = false;     // inside RunUntil
    bool running_ = false;  // a task is running on the worker
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace st
