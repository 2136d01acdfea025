/*
 * Answers time queries from the live Runtime's Clock, turning its whole microseconds into float
 * seconds. Without a runtime the getters return fixed defaults, except realtimeSinceStartup, which
 * reads the steady clock. Inside a fixed step, deltaTime, time and timeMicros switch to the
 * fixed-step figures.
 */
#include "platform/core/Time.h"

#include <chrono>
#include <cmath>

#include "platform/core/Runtime.h"

namespace st {
namespace {
const Clock* clk() {
    Runtime* rt = Runtime::current();
    return rt ? &rt->clock() : nullptr;
}
// Works in double and narrows last: a float has 24 significant bits, too few for exact microsecond
// counts beyond about 16.8 seconds.
float sec(int64_t us) { return static_cast<float>(static_cast<double>(us) * 1e-6); }
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

float Time::deltaTime() {
    const Clock* c = clk();
    if (!c) return 0;
    return c->inFixed ? sec(c->fixedStepUs) : sec(c->deltaUs);
}
float Time::unscaledDeltaTime() {
    const Clock* c = clk();
    return c ? sec(c->unscaledDeltaUs) : 0;
}
float Time::smoothDeltaTime() {
    const Clock* c = clk();
    // The smoothed value is negative until the first frame, which is reported as 0.
    return c && c->smoothDeltaUs > 0 ? static_cast<float>(c->smoothDeltaUs * 1e-6) : 0;
}
float Time::fixedDeltaTime() {
    const Clock* c = clk();
    return c ? sec(c->fixedStepUs) : 0.02f;
}
void Time::SetFixedDeltaTime(float s) {
    // Rounding matters: 0.02f lies just below 0.02, and truncation would give 19999 instead of
    // 20000. Steps under 1000 microseconds, zero and negatives included, are raised to 1000.
    if (Runtime* rt = Runtime::current())
        rt->clock().fixedStepUs = std::max<int64_t>(1000, static_cast<int64_t>(std::llround(s * 1e6)));
}
float Time::time() {
    const Clock* c = clk();
    if (!c) return 0;
    return sec(c->inFixed ? c->fixedTimeUs : c->scaledUs);
}
float Time::unscaledTime() {
    const Clock* c = clk();
    return c ? sec(c->unscaledUs) : 0;
}
float Time::realtimeSinceStartup() {
    // Headless runs use the virtual clock for real time too, so they repeat exactly.
    const Clock* c = clk();
    if (c) return sec(c->unscaledUs);
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - g_start).count();
}
float Time::timeScale() {
    const Clock* c = clk();
    return c ? static_cast<float>(c->timeScale) : 1.0f;
}
void Time::SetTimeScale(float s) {
    // NaN and infinity become 0 as well, which stops scaled time.
    if (Runtime* rt = Runtime::current()) rt->clock().timeScale = (std::isfinite(s) && s > 0) ? s : 0.0;
}
int64_t Time::frameCount() {
    const Clock* c = clk();
    return c ? c->frame : 0;
}
bool Time::inFixedTimeStep() {
    const Clock* c = clk();
    return c && c->inFixed;
}
int64_t Time::timeMicros() {
    const Clock* c = clk();
    return c ? (c->inFixed ? c->fixedTimeUs : c->scaledUs) : 0;
}
int64_t Time::unscaledTimeMicros() {
    const Clock* c = clk();
    return c ? c->unscaledUs : 0;
}

}  // namespace st
