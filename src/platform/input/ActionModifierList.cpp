/*
 * Parses modifier lists such as "Hold(duration=0.5), Press" in one left-to-right pass, and looks
 * up parameters in the result. Each round of the main loop reads a name, an optional parenthesised
 * parameter list, and then either the end of the text or a comma. The first error stops the parse,
 * and nothing of the list read so far is returned.
 */
#include "platform/input/ActionModifierList.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace st {

// The match is exact and the first one wins, so "duration=0.5,duration=1" reads as 0.5. Duplicates
// are kept in params.
float ActionModifier::Param(std::string_view key, float fallback) const {
    for (auto& [k, v] : params)
        if (k == key) return v;
    return fallback;
}

namespace {
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
// Accepts true and false as 1 and 0, otherwise a number that fills the whole trimmed text: "0.5"
// passes and "0.5s" does not, because strtof stops before the end.
bool ParseNumber(std::string_view s, float& out) {
    s = Trim(s);
    if (s == "true") { out = 1; return true; }
    if (s == "false") { out = 0; return true; }
    if (s.empty() || s.size() > 64) return false;
    // strtof needs a terminating zero, which a string_view does not promise.
    std::string copy(s);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}
}  // namespace

std::optional<std::vector<ActionModifier>> ParseActionModifiers(std::string_view text, std::string& error) {
    std::vector<ActionModifier> out;
    size_t i = 0;
    auto fail = [&](const std::string& what) {
        // Positions count from 1. Inside parentheses i stays at the first character after '(', so
        // "Hold(duration=x)" is reported at character 6, the start of its parameters.
        error = what + " at character " + std::to_string(i + 1);
        return std::nullopt;
    };
    // Blank text is a valid empty list, distinct from the nullopt that marks an error.
    if (Trim(text).empty()) return out;
    while (true) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const size_t start = i;
        while (i < text.size() && NameChar(text[i])) ++i;
        if (i == start) return fail("expected a name");
        ActionModifier m;
        m.name = std::string(text.substr(start, i - start));
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i < text.size() && text[i] == '(') {
            ++i;
            // The first ')' closes the list, so parentheses cannot nest.
            const size_t close = text.find(')', i);
            if (close == std::string_view::npos) return fail("missing ')'");
            std::string_view inner = text.substr(i, close - i);
            // Blank parentheses skip the loop, so "Press()" gives the same result as "Press".
            while (!Trim(inner).empty()) {
                const size_t comma = inner.find(',');
                std::string_view item = inner.substr(0, comma);
                const size_t eq = item.find('=');
                if (eq == std::string_view::npos) return fail("expected name=value in \"" + std::string(item) + "\"");
                std::string_view key = Trim(item.substr(0, eq));
                float v = 0;
                if (key.empty()) return fail("empty parameter name");
                for (char c : key)
                    if (!NameChar(c)) return fail("bad parameter name \"" + std::string(key) + "\"");
                if (!ParseNumber(item.substr(eq + 1), v))
                    return fail("parameter \"" + std::string(key) + "\" is not a number");
                m.params.emplace_back(std::string(key), v);
                if (comma == std::string_view::npos) break;
                inner.remove_prefix(comma + 1);
                // Without this check the loop condition would quietly accept a trailing comma, as
                // in "Hold(a=1,)".
                if (Trim(inner).empty()) return fail("empty parameter");
            }
            i = close + 1;
        }
        out.push_back(std::move(m));
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i == text.size()) break;
        if (text[i] != ',') return fail("expected ','");
        // After a comma the next round demands a name, so "Press," fails at character 7.
        ++i;
    }
    return out;
}

}  // namespace st
