#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// A one-time fly-in shot on the track. When anything enters this trigger volume, the
// cinematic `Camera` takes over from the chase camera, zooms in and out again over
// `timeToLand` seconds, then glides to the chase camera and hands back to it; the trigger
// then removes itself, so the shot plays once. All through the shot the camera keeps the
// player's car in the middle of its view, and the glide ends where the chase camera will
// take over behind the car (the chase camera itself stands still while it is off).
class CinematicCamera : public Component {
public:
    static constexpr float kZoomInFov = 10, kZoomOutFov = 40;
    static constexpr float kGlideRate = 25;     // per second, times the smoothed frame time
    static constexpr float kHandBackDistance = 3;
    static constexpr float kAimHeight = 0.8f;  // the point aimed at, above the car's root

    float timeToLand = 4;
    Ref<GameObject> Camera;
    bool followDriving = false;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    // End of the zoom: the glide back to the chase camera begins.
    void ResetCamera();

private:
    void HandBack(GameObject* driving);
    // Where the chase camera will sit behind the car, or its own spot when there is no car.
    Vec3 GlideGoal(const GameObject& driving) const;
    bool fired_ = false;
    bool warnedNoDriving_ = false;
};

}  // namespace st
