#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace st {

// One interaction or processor of an action asset, as in "Hold(duration=0.5)": a name and
// named number parameters.
struct ActionModifier {
    std::string name;
    std::vector<std::pair<std::string, float>> params;

    float Param(std::string_view key, float fallback) const;
    bool operator==(const ActionModifier&) const = default;
};

// Parses a comma-separated list of modifiers ("" is an empty list). On a syntax error returns
// nothing and says what is wrong in `error`.
std::optional<std::vector<ActionModifier>> ParseActionModifiers(std::string_view text, std::string& error);

}  // namespace st
