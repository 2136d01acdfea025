/*
 * Translates between key codes and the names used in binding files, through one table indexed by
 * code that is built on first use and shared by both directions.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <string>

namespace st {
namespace {
const std::array<std::string, static_cast<size_t>(KeyCode::Count)>& names() {
    static const auto table = [] {
        std::array<std::string, static_cast<size_t>(KeyCode::Count)> n;
        n[0] = "None";
        for (int i = 0; i < 26; ++i) n[static_cast<size_t>(KeyCode::A) + static_cast<size_t>(i)] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i) n[static_cast<size_t>(KeyCode::Alpha0) + static_cast<size_t>(i)] = std::string(1, static_cast<char>('0' + i));
        // These names fill the codes from Space to RightArrow by counting up, so they must keep
        // the enum's order: a key added in that range needs its name at the same place here.
        const char* rest[] = {"Space", "Enter", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl",
                              "RightCtrl", "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right"};
        size_t k = static_cast<size_t>(KeyCode::Space);
        for (const char* r : rest) n[k++] = r;
        // Appended, not "F" + to_string(...): that form trips a false -Wrestrict in GCC 12 at -O3.
        for (int i = 0; i < 12; ++i) n[static_cast<size_t>(KeyCode::F1) + static_cast<size_t>(i)].append("F").append(std::to_string(i + 1));
        return n;
    }();
    return table;
}
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const auto& n = names();
    // Starts past "None", so that name gives nullopt like an unknown one. The match is exact,
    // including case.
    for (size_t i = 1; i < n.size(); ++i)
        if (n[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
    const auto i = static_cast<size_t>(key);
    // Count and other codes outside the table read as "None".
    return i < names().size() ? names()[i].c_str() : "None";
}

}  // namespace st
