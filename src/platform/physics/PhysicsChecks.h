#pragma once
// Private to the physics layer: checks for values set by code or scene files. A bad value is
// reported once, naming the component and its object, and replaced by a usable one. `where`
// is called only to word a message, so a good value costs two comparisons.
#include <fmt/format.h>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace st::checks {

inline std::string Num(float v) { return fmt::format("{}", v); }

// Not a number or infinite: keep `fallback`.
template <class Where>
float Finite(Where&& where, const char* what, float v, float fallback) {
    if (std::isfinite(v)) return v;
    Log::Warning(where() + ": " + what + " must be a finite number; kept " + Num(fallback));
    return fallback;
}

// Clamped into [lo, hi] with a warning when outside.
template <class Where>
float Range(Where&& where, const char* what, float v, float lo, float hi, float fallback) {
    v = Finite(where, what, v, fallback);
    if (v >= lo && v <= hi) return v;
    const float c = v < lo ? lo : hi;
    Log::Warning(where() + ": " + what + " " + Num(v) + " is out of range (" + Num(lo) + " to " + Num(hi) +
                 "); using " + Num(c));
    return c;
}

}  // namespace st::checks
