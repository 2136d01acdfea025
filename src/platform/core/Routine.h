#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace st {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, ScaledTime, RealTime, Frame, FixedUpdate };
    Kind kind = Kind::None;
    int64_t until = 0;  // microseconds of the matching clock, or a frame number
};

// A resumable routine: a C++20 coroutine returning Routine. Start it with
// Component::StartCoroutine; it runs at once up to its first co_await.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await WaitForSeconds(s): s seconds of scaled game time (stands still at time scale 0).
detail::WaitAwaiter WaitForSeconds(float seconds);
// co_await WaitForSecondsRealtime(s): s seconds of unscaled time.
detail::WaitAwaiter WaitForSecondsRealtime(float seconds);
// co_await NextFrame(): resumes in the next frame's routine phase.
detail::WaitAwaiter NextFrame();
// co_await WaitForFixedUpdate(): resumes after the next physics step.
detail::WaitAwaiter WaitForFixedUpdate();

}  // namespace st
