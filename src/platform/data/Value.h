#pragma once
#include <string>
#include <variant>

namespace st {

// A plain argument for methods bound by name (buttons, scripts, timed invocations).
using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };

const char* ArgKindName(ArgKind k);
std::string ValueToString(const Value& v);
// Reads a script argument: true/false, an integer, a float, else the text itself.
Value ParseValue(const std::string& text);
// Converts v to the kind a method takes; false when it cannot (e.g. "abc" to int).
bool ConvertValue(const Value& v, ArgKind kind, Value& out);

}  // namespace st
