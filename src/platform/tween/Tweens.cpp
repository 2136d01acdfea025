/*
 * Builds the tweens of transforms, UI parts and plain values. A TweenKind pairs two functions: the
 * first captures the start value and settles the end, the second writes the value for eased
 * progress e to the target. The public functions go through make, which takes a slot from the
 * running TweenSystem and fills in the end value and options, leaving the start to the capture.
 * Paths, shakes, target angles and accessors wait in the tween's cold part. Targets are cast
 * without a check, so a kind must be given the target type its functions expect.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace st {
namespace {
// Exact at both ends (a + (b - a) * t is not).
template <class V>
V blend(const V& a, const V& b, float t) {
    // t is not clamped, so an ease that overshoots carries past the end: from 0 to 10 at t = 1.1
    // gives 11.
    return a * (1 - t) + b * t;
}

Quat toQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec4 fromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

// The ends are returned as stored because slerp may negate b to take the shorter arc, and so end
// on -b. Progress below 0 holds the start, while progress above 1 goes on to slerp and turns past
// the target.
Quat turn(const Vec4& a, const Vec4& b, float t) {
    if (t <= 0) return toQuat(a);
    if (t == 1) return toQuat(b);
    return glm::slerp(toQuat(a), toQuat(b), t);  // the shorter arc
}

// The same facing rule as Transform::LookAt.
Quat lookRotation(Vec3 f, const Vec3& up, const Quat& fallback) {
    // A point at the transform's own position gives no direction to normalize, so the fallback
    // rotation is kept.
    if (glm::dot(f, f) < 1e-12f) return fallback;
    f = glm::normalize(f);
    Vec3 r = glm::cross(up, f);
    // When up is parallel to f the cross product vanishes and z stands in for up. Facing (0, 1, 0)
    // with the default up gives r = (-1, 0, 0).
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    // The columns are right, up and forward, so the rotation carries local z onto f. The middle
    // one needs no normalizing, as f and r are perpendicular unit vectors.
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

// The cast is unchecked: o must be a Transform, which holds as long as the kinds using this are
// created through functions that take a Transform&.
Transform& tf(Object* o) { return *static_cast<Transform*>(o); }

// Vector tweens: `axis` -1 moves every axis, else only that one (others stay free for
// other tweens).
template <int N, class Getter, class Setter>
void applyVec(TweenCore& c, float e, Getter get, Setter set) {
    using V = glm::vec<N, float>;
    const V a(c.from), b(c.to);
    if (c.axis < 0) {
        set(blend(a, b, e));
    } else {
        // The current value is read again at each update instead of being kept from the start.
        // That lets a MoveX and a MoveY run on one transform together, each leaving the other's
        // axis as it finds it.
        V cur = get();
        cur[c.axis] = blend(a[c.axis], b[c.axis], e);
        set(cur);
    }
}
template <int N>
void relativeEnd(TweenCore& c) {
    // c.from must be set before this runs. A relative MoveX by 3 from (1, 2, 0) turns `to` from
    // (3, 0, 0) into (4, 2, 0), of which applyVec uses x alone. The sum is made in place, so a
    // second call would add the start twice.
    if (c.relative)
        for (int i = 0; i < N; ++i) c.to[i] += c.from[i];
}

// World position. The vector kinds below follow the same pattern: store the start, then let
// relativeEnd add it to the end, then write through applyVec.
const TweenKind kMove{
    [](TweenCore& c, Object* o) {
        c.from = Vec4(tf(o).position(), 0);
        relativeEnd<3>(c);
    },
    [](TweenCore& c, Object* o, float e) {
        Transform& t = tf(o);
        applyVec<3>(c, e, [&] { return t.position(); }, [&](const Vec3& v) { t.SetPosition(v); });
    }};
const TweenKind kLocalMove{
    [](TweenCore& c, Object* o) {
        c.from = Vec4(tf(o).localPosition(), 0);
        relativeEnd<3>(c);
    },
    [](TweenCore& c, Object* o, float e) {
        Transform& t = tf(o);
        applyVec<3>(c, e, [&] { return t.localPosition(); }, [&](const Vec3& v) { t.SetLocalPosition(v); });
    }};
const TweenKind kScale{
    [](TweenCore& c, Object* o) {
        c.from = Vec4(tf(o).localScale(), 0);
        relativeEnd<3>(c);
    },
    [](TweenCore& c, Object* o, float e) {
        Transform& t = tf(o);
        applyVec<3>(c, e, [&] { return t.localScale(); }, [&](const Vec3& v) { t.SetLocalScale(v); });
    }};

// Rotations: the target angles wait in `extra` until the start rotation is known.
void captureRotation(TweenCore& c, const Quat& current) {
    const Vec3 angles(c.cold->extra);
    if (c.rotateMode == RotateMode::FastBeyond360) {
        // This mode keeps Euler angles in from and to. As quaternions, 0 and 720 degrees would be
        // the same orientation and the two turns would be lost.
        const Vec3 start = QuatToEuler(current);
        c.from = Vec4(start, 0);
        c.to = Vec4(c.relative ? start + angles : angles, 0);
    } else {
        c.from = fromQuat(current);
        // Axis 4 is the mark rotationQuat leaves. Returning here also means that `relative` has no
        // effect on a quaternion target.
        if (c.axis == 4) return;  // given as a quaternion: `to` already holds it
        // A relative turn adds the angles to the current Euler angles, axis by axis, and converts
        // the sum. It does not multiply the two rotations.
        c.to = fromQuat(EulerToQuat(c.relative ? QuatToEuler(current) + angles : angles));
    }
}
// Reads from and to in the form captureRotation left them, so rotateMode must not change after the
// capture. Beyond 360, a turn from 0 to 720 on y stands at 180 when e is 0.25.
Quat rotationAt(const TweenCore& c, float e) {
    if (c.rotateMode == RotateMode::FastBeyond360) return EulerToQuat(blend(Vec3(c.from), Vec3(c.to), e));
    return turn(c.from, c.to, e);
}
const TweenKind kRotate{[](TweenCore& c, Object* o) { captureRotation(c, tf(o).rotation()); },
                        [](TweenCore& c, Object* o, float e) { tf(o).SetRotation(rotationAt(c, e)); }};
const TweenKind kLocalRotate{[](TweenCore& c, Object* o) { captureRotation(c, tf(o).localRotation()); },
                             [](TweenCore& c, Object* o, float e) { tf(o).SetLocalRotation(rotationAt(c, e)); }};

// The point to face waits in extra, and the up vector borrows the first entry of points.
const TweenKind kLookAt{
    [](TweenCore& c, Object* o) {
        Transform& t = tf(o);
        const Quat now = t.rotation();
        c.from = fromQuat(now);
        // The end is fixed once, from the position at the start. If the transform moves while it
        // turns, the facing is not worked out again.
        c.to = fromQuat(lookRotation(Vec3(c.cold->extra) - t.position(), c.cold->points.empty() ? Vec3(0, 1, 0) : c.cold->points[0], now));
    },
    [](TweenCore& c, Object* o, float e) { tf(o).SetRotation(turn(c.from, c.to, e)); }};

const TweenKind kPath{
    [](TweenCore& c, Object* o) {
        Transform& t = tf(o);
        // Built at the capture because the path begins at the position the transform has then.
        // c.local chooses the space both here and in the update, so it must be set before the
        // tween starts.
        c.cold->path.Build(c.local ? t.localPosition() : t.position(), c.cold->points, c.cold->pathType, c.cold->pathResolution);
    },
    [](TweenCore& c, Object* o, float e) {
        const Vec3 p = c.cold->path.Evaluate(e, &c.reachedPoint);
        if (c.local)
            tf(o).SetLocalPosition(p);
        else
            tf(o).SetPosition(p);
    }};

// The path holds offsets from the start, not positions, and was already built in ShakePosition.
// The capture therefore has only the resting position to store.
const TweenKind kShake{
    [](TweenCore& c, Object* o) { c.from = Vec4(tf(o).localPosition(), 0); },
    [](TweenCore& c, Object* o, float e) {
        Vec3 p = Vec3(c.from) + c.cold->path.Evaluate(e);
        // Rounds the sum and not the offset: a start of 1.4 with an offset of 0.3 gives 2.
        if (c.snapping) p = glm::round(p);
        tf(o).SetLocalPosition(p);
    }};

// The single-number kinds keep their value in x alone, and relativeEnd<1> adds just that
// component.
const TweenKind kFadeGraphic{[](TweenCore& c, Object* o) {
                                 c.from.x = static_cast<Graphic*>(o)->alpha();
                                 relativeEnd<1>(c);
                             },
                             [](TweenCore& c, Object* o, float e) {
                                 static_cast<Graphic*>(o)->SetAlpha(blend(c.from.x, c.to.x, e));
                             }};
const TweenKind kFadeGroup{[](TweenCore& c, Object* o) {
                               c.from.x = static_cast<CanvasGroup*>(o)->alpha();
                               relativeEnd<1>(c);
                           },
                           [](TweenCore& c, Object* o, float e) {
                               static_cast<CanvasGroup*>(o)->SetAlpha(blend(c.from.x, c.to.x, e));
                           }};
// A relative colour tween adds all four channels, alpha included.
const TweenKind kColor{[](TweenCore& c, Object* o) {
                           c.from = static_cast<Graphic*>(o)->color.vec4();
                           relativeEnd<4>(c);
                       },
                       [](TweenCore& c, Object* o, float e) {
                           static_cast<Graphic*>(o)->color = Color::Lerp(Color(c.from), Color(c.to), e);
                       }};
const TweenKind kFill{[](TweenCore& c, Object* o) {
                          c.from.x = static_cast<Image*>(o)->fillAmount();
                          relativeEnd<1>(c);
                      },
                      [](TweenCore& c, Object* o, float e) {
                          static_cast<Image*>(o)->SetFillAmount(blend(c.from.x, c.to.x, e));
                      }};
const TweenKind kAnchorPos{[](TweenCore& c, Object* o) {
                               c.from = Vec4(static_cast<RectTransform*>(o)->anchoredPosition, 0, 0);
                               relativeEnd<2>(c);
                           },
                           [](TweenCore& c, Object* o, float e) {
                               auto* r = static_cast<RectTransform*>(o);
                               applyVec<2>(c, e, [&] { return r->anchoredPosition; },
                                           [&](const Vec2& v) { r->anchoredPosition = v; });
                           }};
// Unlike kAnchorPos, this writes both components at each update and ignores c.axis, so it cannot
// share the size with another tween.
const TweenKind kSizeDelta{[](TweenCore& c, Object* o) {
                               c.from = Vec4(static_cast<RectTransform*>(o)->sizeDelta, 0, 0);
                               relativeEnd<2>(c);
                           },
                           [](TweenCore& c, Object* o, float e) {
                               static_cast<RectTransform*>(o)->sizeDelta = blend(Vec2(c.from), Vec2(c.to), e);
                           }};

const TweenKind kValue{[](TweenCore& c, Object*) {
                           // Without a getter, from keeps whatever it already holds.
                           if (c.cold->get) c.from = c.cold->get();
                           // Adding quaternions component by component does not combine rotations,
                           // so a quaternion end is left as given.
                           if (c.relative && !c.quaternion) c.to += c.from;
                       },
                       [](TweenCore& c, Object*, float e) {
                           if (!c.cold->set) return;
                           // Rotations go through turn, since a per-component blend would not keep
                           // the quaternion at unit length.
                           c.cold->set(c.quaternion ? fromQuat(turn(c.from, c.to, e)) : blend(c.from, c.to, e));
                       }};

// ---- making them ----

template <class Fill>
Tween make(const TweenKind* kind, Object* target, ObjectId owner, float duration, Fill fill) {
    TweenSystem* sys = TweenSystem::Get();
    if (!sys) {
        // The flag is static, so the warning comes once for each instantiation of this template
        // and not on each call.
        static bool warned = false;
        if (!warned) Log::Warning("tween: no tween system is running; tweens do nothing");
        warned = true;
        // fill does not run on this path, so whatever it would have moved or copied into the tween
        // is left alone.
        return Tween{};
    }
    const TweenId id = sys->Create(kind, target, owner, duration);
    // Find is dereferenced unchecked, which relies on Create having returned a live id. The
    // capture reads what fill stores, so fill has to finish before the tween starts.
    fill(*sys->Find(id));
    return Tween(id);
}

template <class Fill>
Tween onComponent(const TweenKind& kind, Component& target, float duration, Fill fill) {
    // The tween is given the address of the kind, so a kind has to outlive its tweens, as the
    // constants above do. The owner is the id of the target's GameObject.
    return make(&kind, &target, target.gameObject().id(), duration, fill);
}

// An axis of -1 animates the whole value, and 0 to 2 name one component of `to`. Single numbers
// such as alpha also pass -1, with the value in x.
Tween vector(const TweenKind& kind, Component& target, const Vec4& to, int axis, float duration) {
    return onComponent(kind, target, duration, [&](TweenCore& c) {
        c.to = to;
        c.axis = axis;
    });
}

Tween rotation(const TweenKind& kind, Transform& t, const Vec3& angles, float duration, RotateMode mode) {
    return onComponent(kind, t, duration, [&](TweenCore& c) {
        // The angles go to extra because the end in `to` depends on the start rotation and on
        // `relative`, both settled by the time of the capture.
        c.cold->extra = Vec4(angles, 0);
        c.rotateMode = mode;
    });
}

Tween rotationQuat(const TweenKind& kind, Transform& t, const Quat& q, float duration) {
    return onComponent(kind, t, duration, [&](TweenCore& c) {
        // slerp expects unit quaternions, so the caller's is normalized first.
        c.to = fromQuat(glm::normalize(q));
        c.axis = 4;
    });
}

Vec3 randomDirection() {
    // Draws points in a cube and keeps those inside the unit sphere, so that no direction is
    // favoured; normalizing the corners too would crowd the diagonals. About half the draws pass,
    // so 16 misses in a row are very rare, and up is then used. The lower limit avoids dividing by
    // a tiny length.
    for (int i = 0; i < 16; ++i) {
        const Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        const float len2 = glm::dot(v, v);
        if (len2 > 1e-4f && len2 <= 1) return v / std::sqrt(len2);
    }
    return Vec3(0, 1, 0);
}

// Offsets of a shake: from 0 out to `shakes` points, each turned from the reverse of the last
// by up to `randomness` degrees, shrinking when fading out, and back to 0.
void shakeOffsets(std::vector<Vec3>& out, float duration, const Vec3& strength, int vibrato, float randomness,
                  bool fadeOut) {
    constexpr float kDeg = 3.14159265358979323846f / 180.0f;
    // The product is cut to a whole number: vibrato 10 over 0.55 seconds gives 5 shakes, and over
    // 0.1 seconds the 1 is raised to 2. The cap bounds the number of points stored.
    const int shakes = std::clamp(static_cast<int>(static_cast<float>(std::max(vibrato, 1)) * duration), 2, 1000);
    randomness = std::clamp(std::isfinite(randomness) ? randomness : 90.0f, 0.0f, 180.0f);
    out.clear();
    out.push_back(Vec3(0));
    Vec3 dir = randomDirection();
    for (int i = 0; i < shakes; ++i) {
        if (i > 0) {
            // An axis perpendicular to dir makes the angle below the full change of direction. If
            // the random direction is parallel to dir, x is tried, and if dir lies along x as
            // well, z is certain to be perpendicular.
            Vec3 axis = glm::cross(dir, randomDirection());
            if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(dir, Vec3(1, 0, 0));
            if (glm::dot(axis, axis) < 1e-8f) axis = Vec3(0, 0, 1);
            // Flips dir, then turns it. With randomness 0 the shake goes back and forth along one
            // line.
            dir = glm::angleAxis(Random::Range(-randomness, randomness) * kDeg, glm::normalize(axis)) * -dir;
        }
        // Five shakes get the factors 1, 0.8, 0.6, 0.4 and 0.2. The last is not 0, as the closing
        // point below brings the offset back.
        const float fade = fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
        out.push_back(dir * strength * fade);
    }
    // Five shakes thus make seven points, counting the zero at each end.
    out.push_back(Vec3(0));
}
}  // namespace

// ---- transforms ----

Tween Tweens::Move(Transform& t, const Vec3& p, float d) { return vector(kMove, t, Vec4(p, 0), -1, d); }
// The value sits in the component the axis names; the zeros in the others are not written to the
// transform.
Tween Tweens::MoveX(Transform& t, float x, float d) { return vector(kMove, t, Vec4(x, 0, 0, 0), 0, d); }
Tween Tweens::MoveY(Transform& t, float y, float d) { return vector(kMove, t, Vec4(0, y, 0, 0), 1, d); }
Tween Tweens::MoveZ(Transform& t, float z, float d) { return vector(kMove, t, Vec4(0, 0, z, 0), 2, d); }
Tween Tweens::LocalMove(Transform& t, const Vec3& p, float d) { return vector(kLocalMove, t, Vec4(p, 0), -1, d); }
Tween Tweens::LocalMoveX(Transform& t, float x, float d) { return vector(kLocalMove, t, Vec4(x, 0, 0, 0), 0, d); }
Tween Tweens::LocalMoveY(Transform& t, float y, float d) { return vector(kLocalMove, t, Vec4(0, y, 0, 0), 1, d); }
Tween Tweens::LocalMoveZ(Transform& t, float z, float d) { return vector(kLocalMove, t, Vec4(0, 0, z, 0), 2, d); }

Tween Tweens::Rotate(Transform& t, const Vec3& angles, float d, RotateMode mode) {
    return rotation(kRotate, t, angles, d, mode);
}
Tween Tweens::Rotate(Transform& t, const Quat& q, float d) { return rotationQuat(kRotate, t, q, d); }
Tween Tweens::LocalRotate(Transform& t, const Vec3& angles, float d, RotateMode mode) {
    return rotation(kLocalRotate, t, angles, d, mode);
}
Tween Tweens::LocalRotate(Transform& t, const Quat& q, float d) { return rotationQuat(kLocalRotate, t, q, d); }

Tween Tweens::Scale(Transform& t, const Vec3& s, float d) { return vector(kScale, t, Vec4(s, 0), -1, d); }
Tween Tweens::Scale(Transform& t, float s, float d) { return vector(kScale, t, Vec4(s, s, s, 0), -1, d); }
Tween Tweens::ScaleX(Transform& t, float x, float d) { return vector(kScale, t, Vec4(x, 0, 0, 0), 0, d); }
Tween Tweens::ScaleY(Transform& t, float y, float d) { return vector(kScale, t, Vec4(0, y, 0, 0), 1, d); }
Tween Tweens::ScaleZ(Transform& t, float z, float d) { return vector(kScale, t, Vec4(0, 0, z, 0), 2, d); }

Tween Tweens::LookAt(Transform& t, const Vec3& point, float d, const Vec3& up) {
    return onComponent(kLookAt, t, d, [&](TweenCore& c) {
        c.cold->extra = Vec4(point, 0);
        // points has no other use in a LookAt tween, so it carries the up vector for kLookAt to
        // read.
        c.cold->points.assign(1, up);
    });
}

Tween Tweens::Path(Transform& t, const std::vector<Vec3>& waypoints, float d, PathType type, int resolution) {
    return onComponent(kPath, t, d, [&](TweenCore& c) {
        // The waypoints are copied, so the caller's vector may change or go away once this
        // returns.
        c.cold->points.assign(waypoints.begin(), waypoints.end());
        c.cold->pathType = type;
        c.cold->pathResolution = resolution;
    });
}

Tween Tweens::LocalPath(Transform& t, const std::vector<Vec3>& waypoints, float d, PathType type, int resolution) {
    // Starts as a world path and is switched to local space afterwards. This works because the
    // path is not built until the tween starts.
    Tween tw = Path(t, waypoints, d, type, resolution);
    if (TweenSystem* sys = TweenSystem::Get())
        if (TweenCore* c = sys->Find(tw.id())) c->local = true;
    return tw;
}

Tween Tweens::ShakePosition(Transform& t, float d, const Vec3& strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return onComponent(kShake, t, d, [&](TweenCore& c) {
        // The offsets do not depend on the start position, so they can be drawn and built now,
        // unlike the points of kPath.
        shakeOffsets(c.cold->points, d, strength, vibrato, randomness, fadeOut);
        c.cold->path.BuildUniform(c.cold->points);
        c.snapping = snapping;
        // The default out-quad ease would rush the first shakes and stretch out the last ones.
        c.ease = Ease::Linear;
    });
}

Tween Tweens::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut) {
    return ShakePosition(t, d, Vec3(strength), vibrato, randomness, snapping, fadeOut);
}

// ---- UI ----

Tween Tweens::Fade(Graphic& g, float a, float d) { return vector(kFadeGraphic, g, Vec4(a, 0, 0, 0), -1, d); }
Tween Tweens::Fade(CanvasGroup& g, float a, float d) { return vector(kFadeGroup, g, Vec4(a, 0, 0, 0), -1, d); }
Tween Tweens::ColorTo(Graphic& g, const Color& color, float d) { return vector(kColor, g, color.vec4(), -1, d); }
Tween Tweens::Fill(Image& image, float amount, float d) { return vector(kFill, image, Vec4(amount, 0, 0, 0), -1, d); }
Tween Tweens::AnchorPos(RectTransform& r, const Vec2& p, float d) { return vector(kAnchorPos, r, Vec4(p, 0, 0), -1, d); }
Tween Tweens::AnchorPosX(RectTransform& r, float x, float d) { return vector(kAnchorPos, r, Vec4(x, 0, 0, 0), 0, d); }
Tween Tweens::AnchorPosY(RectTransform& r, float y, float d) { return vector(kAnchorPos, r, Vec4(0, y, 0, 0), 1, d); }
Tween Tweens::SizeDelta(RectTransform& r, const Vec2& s, float d) { return vector(kSizeDelta, r, Vec4(s, 0, 0), -1, d); }

// ---- values, calls, sequences ----

Tween Tweens::MakeValue(const Object* target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                        const Vec4& end, float duration, bool rotation) {
    ObjectId owner{};
    // A null target gives a null cast, so untied tweens pass through here with an empty owner, as
    // do targets that are not components.
    if (auto* comp = dynamic_cast<const Component*>(target)) owner = comp->gameObject().id();
    // kValue ignores its object argument and works through the accessors, so dropping const here
    // does not lead it to write to the target directly.
    return make(&kValue, const_cast<Object*>(target), owner, duration, [&](TweenCore& c) {
        c.cold->get = std::move(get);
        c.cold->set = std::move(set);
        c.to = end;
        c.quaternion = rotation;
    });
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    // With no kind and no target, the tween is a plain timer whose completion callback is fn.
    return make(nullptr, nullptr, ObjectId{}, seconds, [&](TweenCore& c) {
        c.SetCallback(c.cold->onComplete, std::move(fn), TweenCore::kOnComplete);
        c.ease = Ease::Linear;
    });
}

Sequence Tweens::NewSequence() {
    TweenSystem* sys = TweenSystem::Get();
    // Returns an empty sequence without the warning that make logs.
    if (!sys) return Sequence{};
    return Sequence(sys->CreateSequence());
}

}  // namespace st
