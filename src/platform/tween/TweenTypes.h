#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace st {

// A tween's identity in its system's pool: slot index plus generation, so a handle to a
// finished tween stays harmless after its slot is reused.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live tween
    bool operator==(const TweenId&) const = default;
};

// Seconds to the whole microseconds tweens count in; negative and NaN give 0.
inline int64_t TweenSecondsToUs(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int64_t>(std::llround(std::min(static_cast<double>(seconds) * 1e6, 1e15)));
}

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode {
    Fast,           // the shortest way to the target orientation; never turns beyond 360
    FastBeyond360,  // the Euler angles move plainly from start to end (720 on y spins twice)
};

enum class PathType {
    Linear,      // straight segments between waypoints
    CatmullRom,  // a smooth curve through every waypoint
};

}  // namespace st
