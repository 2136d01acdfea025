#pragma once
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"
#include "platform/ui/Color.h"

namespace st {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Makes tweens. Each function starts a tween of its target from the value the target has
// when the tween starts playing (after any delay) to the value given, over `duration`
// seconds, with the default out-quad ease, in scaled time; the returned handle changes that:
//   Tweens::Fill(*loadingBar, 0.7f, 1).OnComplete([this] { NowLoadScene(); });
//   Tweens::LocalRotate(piece, angles, 0.25f).SetEase(Ease::OutBack);
// The tween lives as long as its target: when the target is destroyed it stops quietly.
//
// Values the game's own classes hold (a camera's field of view, a material's colour or
// texture offset) go through To, with a field or accessors of the object:
//   Tweens::To(camera, &Camera::fieldOfView, 60.0f, 1.5f);
// A class tweened often can get a one-line helper here, e.g. once wanted:
//   static Tween FieldOfView(Camera& c, float fov, float d) { return To(c, &Camera::fieldOfView, fov, d); }
// When the object is no Object (a material is a shared asset), the tween is untied: SetLink
// it to the component that owns the effect so it dies with it.
class Tweens {
public:
    // ---- transforms ----
    static Tween Move(Transform& t, const Vec3& worldPosition, float duration);
    static Tween MoveX(Transform& t, float x, float duration);
    static Tween MoveY(Transform& t, float y, float duration);
    static Tween MoveZ(Transform& t, float z, float duration);
    static Tween LocalMove(Transform& t, const Vec3& localPosition, float duration);
    static Tween LocalMoveX(Transform& t, float x, float duration);
    static Tween LocalMoveY(Transform& t, float y, float duration);
    static Tween LocalMoveZ(Transform& t, float z, float duration);
    // To Euler angles in degrees (the content's convention); Fast turns the shortest way.
    static Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& t, const Quat& rotation, float duration);
    static Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const Quat& rotation, float duration);
    // Local scale.
    static Tween Scale(Transform& t, const Vec3& scale, float duration);
    static Tween Scale(Transform& t, float uniformScale, float duration);
    static Tween ScaleX(Transform& t, float x, float duration);
    static Tween ScaleY(Transform& t, float y, float duration);
    static Tween ScaleZ(Transform& t, float z, float duration);
    // Turns to face a world point (the facing is worked out when the tween starts).
    static Tween LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up = Vec3(0, 1, 0));
    // From the position at the start through every waypoint in order, at constant speed.
    // OnWaypointChange reports the path points reached (0 = the start, i = waypoint i - 1).
    static Tween Path(Transform& t, const std::vector<Vec3>& worldWaypoints, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween LocalPath(Transform& t, const std::vector<Vec3>& localWaypoints, float duration,
                           PathType type = PathType::Linear, int resolution = 10);
    // Shakes the local position around where it is and ends exactly there. `strength` per
    // axis, `vibrato` shakes per second, `randomness` 0..180 degrees of change in direction
    // between shakes, `fadeOut` lets the shakes die down. Deterministic: it draws from
    // the run's seeded Random when made. Linear ease unless set.
    static Tween ShakePosition(Transform& t, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);

    // ---- UI ----
    static Tween Fade(Graphic& g, float alpha, float duration);  // Image or Text colour alpha
    static Tween Fade(CanvasGroup& g, float alpha, float duration);
    static Tween ColorTo(Graphic& g, const Color& color, float duration);
    static Tween Fill(Image& image, float fillAmount, float duration);
    static Tween AnchorPos(RectTransform& r, const Vec2& anchoredPosition, float duration);
    static Tween AnchorPosX(RectTransform& r, float x, float duration);
    static Tween AnchorPosY(RectTransform& r, float y, float duration);
    static Tween SizeDelta(RectTransform& r, const Vec2& sizeDelta, float duration);

    // ---- any value: float, int, Vec2, Vec3, Vec4, Color or Quat ----
    // Through a getter and a setter, tied to `target`: the accessors are only called while
    // it is alive, and the tween dies with it.
    template <class T, class Get, class Set>
        requires std::is_invocable_v<Get&> && std::is_invocable_v<Set&, T>
    static Tween To(const Object& target, Get getter, Set setter, T end, float duration) {
        return Value<T>(&target, std::move(getter), std::move(setter), end, duration);
    }
    // Through member accessors of `target`, e.g. To(camera, &Camera::fieldOfView, &Camera::setFieldOfView, 60.f, 1.5f).
    template <class C, class T>
    static Tween To(C& target, T (C::*getter)() const, void (C::*setter)(T), std::type_identity_t<T> end,
                    float duration) {
        C* p = &target;
        return Value<T>(&target, [p, getter] { return (p->*getter)(); }, [p, setter](T v) { (p->*setter)(v); }, end,
                        duration);
    }
    template <class C, class T>
    static Tween To(C& target, T (C::*getter)() const, void (C::*setter)(const T&), std::type_identity_t<T> end,
                    float duration) {
        C* p = &target;
        return Value<T>(&target, [p, getter] { return (p->*getter)(); }, [p, setter](const T& v) { (p->*setter)(v); },
                        end, duration);
    }
    // A public field of `target`, e.g. To(camera, &Camera::fieldOfView, 60.0f, 1.5f). Tied to
    // the target when it is an Object, else untied (see below).
    template <class C, class T>
        requires(!std::is_function_v<T>)
    static Tween To(C& target, T C::*field, std::type_identity_t<T> end, float duration) {
        C* p = &target;
        const Object* tie = nullptr;
        if constexpr (std::is_base_of_v<Object, C>) tie = &target;
        return Value<T>(tie, [p, field] { return p->*field; }, [p, field](const T& v) { p->*field = v; }, end,
                        duration);
    }
    // Untied: lives until it ends, is killed, or the scene unloads (see TweenSystem).
    template <class T, class Get, class Set>
        requires std::is_invocable_v<Get&> && std::is_invocable_v<Set&, T>
    static Tween To(Get getter, Set setter, T end, float duration) {
        return Value<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }

    // Runs `fn` after `seconds` (scaled time unless SetUpdate(true)). Untied like To without
    // a target: SetLink it to the component whose work it does.
    static Tween DelayedCall(float seconds, std::function<void()> fn);
    static Sequence NewSequence();

private:
    template <class T, class Get, class Set>
    static Tween Value(const Object* target, Get getter, Set setter, const T& end, float duration) {
        bool rotation = false;
        if constexpr (requires { TweenValue<T>::kRotation; }) rotation = TweenValue<T>::kRotation;
        return MakeValue(
            target, [g = std::move(getter)]() { return TweenValue<T>::Pack(static_cast<T>(g())); },
            [s = std::move(setter)](const Vec4& v) { s(TweenValue<T>::Unpack(v)); }, TweenValue<T>::Pack(end),
            duration, rotation);
    }
    static Tween MakeValue(const Object* target, std::function<Vec4()> get, std::function<void(const Vec4&)> set,
                           const Vec4& end, float duration, bool rotation);
};

}  // namespace st
