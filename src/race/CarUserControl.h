#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "race/CarController.h"
#include "race/NewInput.h"

namespace st {

// Touch steering of the player's spline-race car: a finger held on the screen is the throttle,
// moving it sideways steers. Switched on by GameManager.LevelStart.
class CarUserControl : public Component {
public:
    static constexpr float kThrottleStep = 0.01f;  // per physics step
    static constexpr float kSteerScale = 100;

    bool pressed = false;
    float accels = 0;
    std::unique_ptr<NewInput> _touchcontrols;
    Ref<CarController> m_Car;
    Vec2 startTouchPosition{0};
    Vec2 EndTouchPosition{0};
    bool handbrake = false;
    float distance = 0;
    Ref<Text> SteerAmountText;
    float h = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    void OnStartTouch(const ActionCallbackContext& context);
    void OnStartTouchDelta(const ActionCallbackContext& context);
    void OnEndTouch(const ActionCallbackContext& context);
    void OnTouchPressedDown(const ActionCallbackContext& context);
    void OnTouchPressedUp(const ActionCallbackContext& context);
};

}  // namespace st
