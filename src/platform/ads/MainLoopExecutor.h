#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace st {

// Hands steps from any thread to the main loop, which runs them in the order they arrived.
class MainLoopExecutor {
public:
    MainLoopExecutor();
    // Any thread.
    void Post(std::function<void()> step);
    // Main thread: runs what arrived before this call; steps posted meanwhile wait for the next.
    // An exception from a step is logged and the others still run.
    void Drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;  // kept to reuse its storage
};

}  // namespace st
