#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/data/FieldOps.h"

namespace st {

// An RGBA colour, each channel 0..1. Scene files write it as [r, g, b, a], [r, g, b]
// (opaque), "#RRGGBB" or "#RRGGBBAA".
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    glm::vec4 vec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // t is not clamped (eases that overshoot may pass 1); channels are clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t);
    // "#RRGGBB" / "#RRGGBBAA"; false when the text is not one.
    static bool FromHex(const std::string& text, Color& out);
};

template <>
struct FieldCodec<Color> {
    static void Read(Color& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const Color& m);
};
ST_FIELD_OPS(Color);

}  // namespace st
