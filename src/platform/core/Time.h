#pragma once
#include <cstdint>

namespace st {

// Game clocks. Everything counts whole microseconds so long runs never drift; seconds are derived.
// The Runtime owns the one clock; these static accessors read it.
class Time {
public:
    static float deltaTime();           // scaled frame time, capped at maximumDeltaTime
    static float unscaledDeltaTime();
    // deltaTime smoothed over recent frames, for camera easing that should not jitter.
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float time();                // scaled seconds since start
    static float unscaledTime();        // unscaled seconds since start
    static float realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values are treated as 0
    static int64_t frameCount();
    static bool inFixedTimeStep();

    static constexpr float maximumDeltaTime = 0.333f;

    // Microsecond views for code that must not drift.
    static int64_t timeMicros();
    static int64_t unscaledTimeMicros();
};

// The clock state itself; one per Runtime.
struct Clock {
    int64_t scaledUs = 0;        // Time.time
    int64_t unscaledUs = 0;      // Time.unscaledTime (and real time for waits)
    int64_t deltaUs = 0;         // scaled, capped
    int64_t unscaledDeltaUs = 0;
    int64_t fixedStepUs = 20000;
    int64_t fixedAccumUs = 0;
    int64_t fixedTimeUs = 0;     // scaled time of the fixed steps taken
    int64_t frame = 0;
    double timeScale = 1.0;
    double scaledRemainder = 0;  // sub-microsecond carry of scaled time
    double smoothDeltaUs = -1;   // negative until the first frame
    bool inFixed = false;
};

}  // namespace st
