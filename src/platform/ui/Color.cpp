/*
 * Reads colours from hex text or JSON arrays, writes them back as four-number arrays and blends
 * them. Both readers fill a local array first and assign the result at the end, so input that is
 * refused leaves the target colour as it was.
 */
#include "platform/ui/Color.h"
#include "platform/data/FieldCodec.h"

#include <algorithm>

namespace st {
namespace {
// Returns -1 for a character that is no hex digit, which FromHex takes as failure.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    // With t at 1.2, going from 0.5 to 1 gives 1.1, which is held at 1.
    auto mix = [t](float x, float y) { return std::clamp(x * (1 - t) + y * t, 0.0f, 1.0f); };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

bool Color::FromHex(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha keeps this 1 when the text has six digits.
    float ch[4] = {1, 1, 1, 1};
    // i stands just before a digit pair: for "#FF8000", i = 2 reads "80" into ch[1] as 128 / 255,
    // about 0.5.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]), lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

void FieldCodec<Color>::Read(Color& m, const nlohmann::json& v, LoadContext&) {
    if (v.is_string()) {
        if (!Color::FromHex(v.get<std::string>(), m))
            throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + codec::Describe(v));
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        throw FieldError("expected a colour [r, g, b, a], [r, g, b] or \"#RRGGBB\", got " + codec::Describe(v));
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        ch[i] = codec::ReadFloat(v[i]);
        if (ch[i] < 0 || ch[i] > 1)
            throw FieldError("colour channels are 0..1, got " + codec::Describe(v) +
                             " (write 0..255 colours as \"#RRGGBB\")");
    }
    m = {ch[0], ch[1], ch[2], ch[3]};
}

nlohmann::json FieldCodec<Color>::Write(const Color& m) { return nlohmann::json::array({m.r, m.g, m.b, m.a}); }

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(Color)
}  // namespace st
