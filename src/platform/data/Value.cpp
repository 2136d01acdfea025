/*
 * Converts loosely typed arguments between text, the Value variant and the kind a bound method
 * expects. ParseValue picks the narrowest reading of a text, and ConvertValue then fits the result
 * to a method's ArgKind or refuses. The numeric index tests follow the order of alternatives in
 * Value (0 empty, 1 bool, 2 int, 3 float, 4 string), so reordering the variant means changing
 * them.
 */
#include "platform/data/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace st {

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "?";
}

std::string ValueToString(const Value& v) {
    switch (v.index()) {
        case 1: return std::get<bool>(v) ? "true" : "false";
        case 2: return std::to_string(std::get<int>(v));
        case 3: {
            char buf[32];
            // Gives the shortest text that reads back as the same float, whatever the locale: 0.1f
            // becomes "0.1". No terminator is written, hence the explicit end.
            auto r = std::to_chars(buf, buf + sizeof buf, std::get<float>(v));
            return std::string(buf, r.ptr);
        }
        case 4: return std::get<std::string>(v);
        default: return "";
    }
}

Value ParseValue(const std::string& text) {
    if (text.empty()) return std::monostate{};
    if (text == "true") return true;
    if (text == "false") return false;
    {
        int i = 0;
        auto r = std::from_chars(text.data(), text.data() + text.size(), i);
        // The whole text must be used up, so "12abc" is not 12. An integer too large for int, such
        // as "3000000000", fails here and is tried as a float next.
        if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return i;
    }
    {
        char* end = nullptr;
        float f = std::strtof(text.c_str(), &end);
        // The finite test leaves words that strtof accepts, such as "inf" and "nan", as text.
        if (end == text.c_str() + text.size() && std::isfinite(f)) return f;
    }
    return text;
}

bool ConvertValue(const Value& v, ArgKind kind, Value& out) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return v.index() == 0;
        case ArgKind::Bool:
            if (v.index() == 1) { out = v; return true; }
            // Only 0 and 1 count as bools; an int 2 is refused, not taken as true.
            if (v.index() == 2 && (std::get<int>(v) == 0 || std::get<int>(v) == 1)) {
                out = std::get<int>(v) == 1;
                return true;
            }
            return false;
        case ArgKind::Int:
            if (v.index() == 2) { out = v; return true; }
            if (v.index() == 1) { out = std::get<bool>(v) ? 1 : 0; return true; }
            if (v.index() == 3) {
                float f = std::get<float>(v);
                // Whole numbers only: 3.0 becomes 3, while 2.5 is refused. The limit rounds to
                // 2147483648 as a float, so the strict comparison keeps the cast within int range;
                // NaN and infinity fail as well.
                if (std::floor(f) == f && std::fabs(f) < 2147483647.0f) { out = static_cast<int>(f); return true; }
            }
            return false;
        case ArgKind::Float:
            if (v.index() == 3) { out = v; return true; }
            // A float holds whole numbers exactly only up to 16777216, so a larger int may be
            // rounded.
            if (v.index() == 2) { out = static_cast<float>(std::get<int>(v)); return true; }
            return false;
        case ArgKind::String:
            if (v.index() == 0) { out = std::string(); return true; }
            out = ValueToString(v);
            return true;
    }
    return false;
}

}  // namespace st
