/*
 * Walks UTF-8 text one sequence at a time. SequenceLength does all the judging, and both public
 * functions step through the text by the length it returns: IsValid stops at the first 0, while
 * Escaped copies good sequences whole and rewrites bad bytes one at a time.
 */
#include "platform/core/Utf8.h"

#include <cstdint>
#include <cstdio>

namespace st {
namespace {
// Length of the valid sequence starting at text[i], or 0 (overlong forms, surrogates and code
// points above U+10FFFF are invalid, as in RFC 3629).
size_t SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b0 = byte(i);
    if (b0 < 0x80) return 1;
    size_t n = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 would spell the
        // surrogate U+D800; the narrowed ranges refuse both.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Has to come before the reads at i + 1 and beyond, which string_view does not bounds-check.
    if (i + n > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}
}  // namespace

bool Utf8::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Utf8::Escaped(std::string_view text) {
    if (IsValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        if (n == 0) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(static_cast<uint8_t>(text[i])));
            out += hex;
            // Only one byte is skipped, so E2 41 gives \xE2 and then a plain A.
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace st
