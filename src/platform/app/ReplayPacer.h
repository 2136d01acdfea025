#pragma once
#include <chrono>
#include <cstdint>
#include <vector>

namespace st {

// Holds a windowed replay to the frame lengths its run was recorded with, so it plays at the
// speed the player saw (a recorded hitch shows again; a run recorded at 30 fps is not sped up
// to the target rate). Frame f+1 is due the recorded lengths of frames 1..f+1 after frame 0
// started, on one schedule, so the waits add up no error. A replay that falls well behind (a
// slower renderer, the window dragged) slips its schedule rather than racing to catch up.
class ReplayPacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kMaxLag{250};

    // `frameUs`: a frame's length each, as ReplayFile keeps them (kept by reference).
    explicit ReplayPacer(const std::vector<int64_t>& frameUs) : frameUs_(frameUs) {}

    // Frame 0 starts at `t`.
    void Start(Clock::time_point t);
    // Once frame `frame` is done, at `now`: when the next frame is due to start (the caller
    // waits until then). Frames come in order. `nominalUs` is the next frame's length when the
    // recording has none for it (a headless recording has none at all).
    Clock::time_point NextDue(int64_t frame, int64_t nominalUs, Clock::time_point now);

private:
    const std::vector<int64_t>& frameUs_;
    Clock::time_point anchor_{};
    int64_t dueUs_ = 0;  // the next frame's start, from frame 0's
};

}  // namespace st
