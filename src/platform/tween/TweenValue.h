/*
 * Converts the value types a tween can animate to and from the Vec4 it stores. Pack fills
 * components from x onwards, with zeros for the unused ones, and Unpack reads the same ones back.
 * Tweens::Value wraps the caller's getter in Pack and the setter in Unpack.
 */
#pragma once
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/ui/Color.h"

namespace st {

// How a value type travels through a tween: every tween stores its values as a Vec4.
template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static Vec4 Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const Vec4& v) { return v.x; }
};
template <>
struct TweenValue<int> {
    static Vec4 Pack(int v) { return {static_cast<float>(v), 0, 0, 0}; }
    // Rounds because blending gives fractions: 2.6 becomes 3, where a plain cast would give 2.
    static int Unpack(const Vec4& v) { return static_cast<int>(std::lround(v.x)); }
};
template <>
struct TweenValue<Vec2> {
    static Vec4 Pack(const Vec2& v) { return {v, 0, 0}; }
    static Vec2 Unpack(const Vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<Vec3> {
    static Vec4 Pack(const Vec3& v) { return {v, 0}; }
    static Vec3 Unpack(const Vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<Vec4> {
    static Vec4 Pack(const Vec4& v) { return v; }
    static Vec4 Unpack(const Vec4& v) { return v; }
};
template <>
struct TweenValue<Color> {
    static Vec4 Pack(const Color& c) { return c.vec4(); }
    static Color Unpack(const Vec4& v) { return Color(v); }
};
// Rotations take the shortest way (slerp).
template <>
struct TweenValue<Quat> {
    // Tweens::Value looks for this member and then asks for a slerp instead of a per-component
    // blend.
    static constexpr bool kRotation = true;
    static Vec4 Pack(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
    // The constructor takes w first, while the Vec4 keeps it last.
    static Quat Unpack(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
};

}  // namespace st
