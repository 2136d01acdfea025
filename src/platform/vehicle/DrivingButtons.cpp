#include "platform/vehicle/DrivingButtons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/DrivingInput.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace st {
namespace {
Ref<DrivingButtons>& current() {
    static Ref<DrivingButtons> r;
    return r;
}

// What the devices and scripts hold of a control, 0..1.
float deviceHold(DrivingAxis axis, const std::string& scriptName) {
    const float scripted = AutomationHooks::scriptedInput(scriptName);
    const float v = std::max(DrivingInput::Current().value(axis), std::isfinite(scripted) ? scripted : 0.0f);
    return std::clamp(v, 0.0f, 1.0f);
}

float ramp(float value, float target, float up, float down, float dt) {
    if (value < target) return std::min(target, value + up * dt);
    return std::max(target, value - down * dt);
}

float sane(float rate) { return std::isfinite(rate) && rate > 0 ? rate : 0.0f; }
}  // namespace

DrivingButtons* DrivingButtons::instance() { return current().get(); }

void DrivingButtons::Awake() { current() = this; }

void DrivingButtons::Start() {
    Listen(gasButton, &DrivingButtons::gasPressed, 0);
    Listen(brakeButton, &DrivingButtons::brakePressed, 1);
    Listen(leftButton, &DrivingButtons::leftPressed, 2);
    Listen(rightButton, &DrivingButtons::rightPressed, 3);
    Listen(handbrakeButton, &DrivingButtons::handbrakePressed, 4);
}

void DrivingButtons::Listen(const Ref<Button>& button, bool DrivingButtons::*flag, size_t slot) {
    Button* b = button.get();
    if (!b) return;
    Ref<DrivingButtons> self(this);
    listeners_[slot] = b->AddPressListener([self, flag](bool down) {
        if (DrivingButtons* d = self.get()) d->*flag = down;
    });
}

void DrivingButtons::OnDestroy() {
    const Ref<Button>* buttons[] = {&gasButton, &brakeButton, &leftButton, &rightButton, &handbrakeButton};
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (Button* b = buttons[i]->get(); b && listeners_[i]) b->RemoveListener(listeners_[i]);
    if (current().get() == this) current().reset();
}

void DrivingButtons::FixedUpdate() {
    static const std::string kGas = "gas", kBrake = "brake", kLeft = "left", kRight = "right", kHand = "handbrake";
    const float dt = Time::fixedDeltaTime();
    const float up = sane(rampUp), down = sane(rampDown);
    const auto step = [&](float& input, bool pressed, DrivingAxis axis, const std::string& name) {
        float target = pressed ? 1.0f : 0.0f;
        if (useDevices) target = std::max(target, deviceHold(axis, name));
        input = ramp(std::clamp(std::isfinite(input) ? input : 0.0f, 0.0f, 1.0f), target, up, down, dt);
    };
    step(gasInput, gasPressed, DrivingAxis::Gas, kGas);
    step(brakeInput, brakePressed, DrivingAxis::Brake, kBrake);
    step(leftInput, leftPressed, DrivingAxis::Left, kLeft);
    step(rightInput, rightPressed, DrivingAxis::Right, kRight);
    step(handbrakeInput, handbrakePressed, DrivingAxis::Handbrake, kHand);
}

void DrivingButtons::breakon() {
    if (setCanReverse) setCanReverse(true);
    Invoke("breakrelease", kBrakeHookDelay);
}

void DrivingButtons::breakrelease() {
    if (setCanReverse) setCanReverse(false);
}

void DrivingButtons::breakingreleases() {
    CancelInvoke("breakon");
    if (setCanReverse) setCanReverse(false);
}

void DrivingButtons::Stopwhileturn() {
    if (!brakeWhileTurning) return;
    const VehicleController* car = VehicleRegistry::activePlayerVehicle();
    if (car && car->currentSpeed > kStopWhileTurnSpeed) Invoke("breakon", kBrakeHookDelay);
}

ST_COMPONENT(DrivingButtons) {
    t.order(-50);  // the inputs are ramped before the cars read them
    t.field("gasPressed", &DrivingButtons::gasPressed);
    t.field("brakePressed", &DrivingButtons::brakePressed);
    t.field("leftPressed", &DrivingButtons::leftPressed);
    t.field("rightPressed", &DrivingButtons::rightPressed);
    t.field("handbrakePressed", &DrivingButtons::handbrakePressed);
    t.field("gasInput", &DrivingButtons::gasInput);
    t.field("brakeInput", &DrivingButtons::brakeInput);
    t.field("leftInput", &DrivingButtons::leftInput);
    t.field("rightInput", &DrivingButtons::rightInput);
    t.field("handbrakeInput", &DrivingButtons::handbrakeInput);
    t.field("rampUp", &DrivingButtons::rampUp);
    t.field("rampDown", &DrivingButtons::rampDown);
    t.field("useDevices", &DrivingButtons::useDevices);
    t.field("gasButton", &DrivingButtons::gasButton);
    t.field("brakeButton", &DrivingButtons::brakeButton);
    t.field("leftButton", &DrivingButtons::leftButton);
    t.field("rightButton", &DrivingButtons::rightButton);
    t.field("handbrakeButton", &DrivingButtons::handbrakeButton);
    t.method("SetGas", &DrivingButtons::SetGas);
    t.method("SetBrake", &DrivingButtons::SetBrake);
    t.method("SetLeft", &DrivingButtons::SetLeft);
    t.method("SetRight", &DrivingButtons::SetRight);
    t.method("SetHandbrake", &DrivingButtons::SetHandbrake);
    t.method("breakon", &DrivingButtons::breakon);
    t.method("breakrelease", &DrivingButtons::breakrelease);
    t.method("breakingreleases", &DrivingButtons::breakingreleases);
    t.method("Stopwhileturn", &DrivingButtons::Stopwhileturn);
}

}  // namespace st
