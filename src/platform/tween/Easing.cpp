/*
 * Turns a fraction of a tween's time into an eased fraction, by a curve picked from the enum. Most
 * families are written once as an in-curve, and two mirroring helpers derive the out and in-out
 * forms from it; bounce starts from its out-curve instead. The functions keep no state, so equal
 * arguments give equal results.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace st {
namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas, each touching 1 where it meets the next. Since n is d squared, the first reaches
// 1 at t = 1/d. At t = 0.5 the second applies: t becomes about -0.045 and the result is 0.75 +
// 0.0156 = 0.7656.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inElastic(float t, float amplitude, float period) {
    // The formula is not exactly 0 at t = 0, because 2^-10 still leaves a small wobble, so both
    // ends are returned outright.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (period <= 0) period = Easing::kDefaultPeriod;
    float s;
    if (amplitude < 1) {
        // An amplitude below 1 could not reach the end value, and 1 / amplitude would leave asin's
        // domain. A quarter period is what the other branch gives at amplitude 1.
        amplitude = 1;
        s = period / 4;
    } else {
        s = period / (2 * kPi) * std::asin(1 / amplitude);
    }
    t -= 1;
    return -(amplitude * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

// Mirrors an in-curve into its out-curve and its in-out curve.
template <class F>
float outOf(F in, float t) { return 1 - in(1 - t); }
// The second half runs the in-curve backwards from the end. With quad, t = 0.75 gives 1 - 0.25 / 2
// = 0.875.
template <class F>
float inOutOf(F in, float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }
}  // namespace

float Easing::Evaluate(Ease e, float t, float overshoot, float period) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    const float s = overshoot;
    auto sine = [](float x) { return 1 - std::cos(x * kPi / 2); };
    auto quad = [](float x) { return x * x; };
    auto cubic = [](float x) { return x * x * x; };
    auto quart = [](float x) { return x * x * x * x; };
    auto quint = [](float x) { return x * x * x * x * x; };
    auto expo = [](float x) { return x <= 0 ? 0.0f : std::pow(2.0f, 10 * (x - 1)); };
    auto circ = [](float x) { return 1 - std::sqrt(std::max(0.0f, 1 - x * x)); };
    // Negative while x is below s / (s + 1), which is the pull back before the move: with s =
    // 1.70158, x = 0.5 gives about -0.088.
    auto back = [s](float x) { return x * x * ((s + 1) * x - s); };
    auto elastic = [overshoot, period](float x) { return inElastic(x, overshoot, period); };
    auto bounce = [](float x) { return 1 - outBounce(1 - x); };
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return sine(t);
        case Ease::OutSine: return outOf(sine, t);
        case Ease::InOutSine: return inOutOf(sine, t);
        case Ease::InQuad: return quad(t);
        case Ease::OutQuad: return outOf(quad, t);
        case Ease::InOutQuad: return inOutOf(quad, t);
        case Ease::InCubic: return cubic(t);
        case Ease::OutCubic: return outOf(cubic, t);
        case Ease::InOutCubic: return inOutOf(cubic, t);
        case Ease::InQuart: return quart(t);
        case Ease::OutQuart: return outOf(quart, t);
        case Ease::InOutQuart: return inOutOf(quart, t);
        case Ease::InQuint: return quint(t);
        case Ease::OutQuint: return outOf(quint, t);
        case Ease::InOutQuint: return inOutOf(quint, t);
        case Ease::InExpo: return expo(t);
        case Ease::OutExpo: return outOf(expo, t);
        case Ease::InOutExpo: return inOutOf(expo, t);
        case Ease::InCirc: return circ(t);
        case Ease::OutCirc: return outOf(circ, t);
        case Ease::InOutCirc: return inOutOf(circ, t);
        case Ease::InBack: return back(t);
        case Ease::OutBack: return outOf(back, t);
        case Ease::InOutBack: return inOutOf(back, t);
        case Ease::InElastic: return elastic(t);
        case Ease::OutElastic: return outOf(elastic, t);
        case Ease::InOutElastic: return inOutOf(elastic, t);
        case Ease::InBounce: return bounce(t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return inOutOf(bounce, t);
    }
    // A value outside the enumerators falls back to linear.
    return t;
}

}  // namespace st
