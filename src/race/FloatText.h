#pragma once
#include <charconv>
#include <string>

namespace st {

// A float as the game's labels and debug lines write it: the shortest text that reads back
// as the same value ("0.3", "-0.3553", "1E+38" style exponents aside).
inline std::string FloatText(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace st
