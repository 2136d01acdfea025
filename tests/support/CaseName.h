#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace st::test {

// A parameterised case's name for the test list, made from words that describe it: letters and
// digits kept, every other run of characters one '_' ("1 call Scripted.Fly" -> "1_call_Scripted_Fly").
// Names stay the same when cases are added or reordered; a duplicate fails the run at start.
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool gap = false;
    for (const char ch : words) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
            if (gap && !name.empty()) name += '_';
            name += ch;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "empty" : name;
}

}  // namespace st::test
