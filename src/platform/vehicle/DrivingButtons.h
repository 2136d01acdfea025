#pragma once
#include <array>
#include <functional>

#include "platform/core/Component.h"

namespace st {

class Button;

// The on-screen driving controls of a scene (one per scene): gas, brake, left, right, the
// hand brake and nitro. Each has a pressed flag and an input that ramps 0..1 while it is held
// and back when let go; the player's car reads the inputs. Keyboard and controller bindings
// and the automation verb `input` count as holding a control (at their own strength), and
// hold its button too, so the button's press and release bindings run for every device.
// Switched off (the object deactivated), the controls let go of everything at once.
//
// The brake hooks are bound to the brake control in the scene: `breakon` allows reversing and
// takes it back 0.6 s later; `breakingreleases` drops it at once; `Stopwhileturn` brakes after
// 0.6 s when turning fast while `brakeWhileTurning` is on (the game's choice per mode). They
// reach the game through `setCanReverse`.
class DrivingButtons : public Component {
public:
    static constexpr float kBrakeHookDelay = 0.6f;   // seconds
    static constexpr float kStopWhileTurnSpeed = 80;  // km/h

    static DrivingButtons* instance();

    bool gasPressed = false, brakePressed = false, leftPressed = false, rightPressed = false;
    bool handbrakePressed = false, nitroPressed = false;
    float gasInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0, handbrakeInput = 0;
    float rampUp = 5;    // per second while held
    float rampDown = 8;  // per second once let go
    bool useDevices = true;
    bool brakeWhileTurning = true;  // whether Stopwhileturn brakes at all
    // Hold-to-drive buttons whose presses set the flags (optional; methods below do the same).
    Ref<Button> gasButton, brakeButton, leftButton, rightButton, handbrakeButton, nitroButton;

    // The game's reverse permission (bound to its pedal handler).
    std::function<void(bool)> setCanReverse;

    float steer() const { return rightInput - leftInput; }

    void SetGas(bool held) { gasPressed = held; }
    void SetBrake(bool held) { brakePressed = held; }
    void SetLeft(bool held) { leftPressed = held; }
    void SetRight(bool held) { rightPressed = held; }
    void SetHandbrake(bool held) { handbrakePressed = held; }
    void SetNitro(bool held) { nitroPressed = held; }

    void breakon();
    void breakrelease();
    void breakingreleases();
    void Stopwhileturn();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

private:
    static constexpr size_t kControls = 6;
    void Listen(const Ref<Button>& button, bool DrivingButtons::*flag, size_t slot);
    // Holds each control's button while a device or script holds the control.
    void HoldButtonsForDevices();
    std::array<int, kControls> listeners_{};
};

}  // namespace st
