#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace st {

// Turns one-finger swipes into the orbit rig's angles: a swipe across the whole screen width
// turns the rig by 180 degrees, one up the whole height tilts it by -90. While nobody swipes
// (no finger, two or more fingers, a finger over the HUD, or the scene has taken control) the
// rig drifts slowly round the car and the HUD `Canvas` shows.
class CameraFollowScript : public Component {
public:
    static Ref<CameraFollowScript> instance;

    // Drift of the rig's yaw per frame while nobody swipes, in degrees.
    static constexpr float kDriftPerFrame = 0.05f;

    Ref<GameObject> Canvas;
    bool can = false;
    bool isInControl = false;
    Vec3 firstpoint{0, 0, 0};
    Vec3 secondpoint{0, 0, 0};
    float xAngle = 0;
    float yAngle = 0;
    float xAngTemp = 0;
    float yAngTemp = 0;

    // True when a UI raycast at the primary pointer hits at least one UI element.
    static bool IsPointerOverUIObject();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCanvas(bool on);
    // The swipe's start was seen (its first frame, or its first frame off the HUD).
    bool swipeAnchored_ = false;
    bool warnedNoRig_ = false;
};

}  // namespace st
