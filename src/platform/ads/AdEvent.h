#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace st {

// One event of an ad object. Handlers are added on the main thread and run on whatever thread
// raises the event (an ad network's own worker), so they must only hand work over, never act.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    // Runs every handler on the calling thread; handlers added meanwhile wait for the next raise.
    void Raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            if (handlers_.empty()) return;
            copy = handlers_;
        }
        for (const Handler& h : copy) h(args...);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace st
