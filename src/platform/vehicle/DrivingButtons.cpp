/*
 * Turns button presses, device input and scripted input into smoothed control values. The button
 * listeners set the pressed flags, and each fixed step ramps the inputs toward the stronger of the
 * flag and what the devices hold. A device that holds a control also holds its on-screen button.
 * Awake publishes the component as the current instance, Start registers the listeners, and
 * OnDestroy undoes both.
 */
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
// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files.
Ref<DrivingButtons>& current() {
    static Ref<DrivingButtons> r;
    return r;
}

// What the devices and scripts hold of a control, 0..1.
float deviceHold(DrivingAxis axis, const std::string& scriptName) {
    // A scripted value that is not finite counts as not held; an infinite one would otherwise be
    // clamped to a full hold.
    const float scripted = AutomationHooks::scriptedInput(scriptName);
    // The stronger source wins and they are not added: 0.4 from a stick and 0.7 from a script give
    // 0.7.
    const float v = std::max(DrivingInput::Current().value(axis), std::isfinite(scripted) ? scripted : 0.0f);
    return std::clamp(v, 0.0f, 1.0f);
}

// Moves linearly and stops at the target. With up 5, down 8 and a step of 0.02 s the value gains
// 0.1 or loses 0.16 a step, so 0 reaches 1 in ten steps and 1 falls to 0 in seven.
float ramp(float value, float target, float up, float down, float dt) {
    if (value < target) return std::min(target, value + up * dt);
    return std::max(target, value - down * dt);
}

// A rate of 0 leaves the input where it stands, while a negative rate would drive it away from its
// target.
float sane(float rate) { return std::isfinite(rate) && rate > 0 ? rate : 0.0f; }

// A device holds a control (for its button's press bindings) past this much.
constexpr float kHoldThreshold = 0.1f;

// Indexed by the numeric value of the axis, so the names must follow the order of DrivingAxis.
// Nitro comes before the hand brake here, unlike in the listener slots.
const std::string& scriptName(DrivingAxis axis) {
    static const std::string names[] = {"gas", "brake", "left", "right", "nitro", "handbrake"};
    return names[static_cast<size_t>(axis)];
}
}  // namespace

// Null until some controls have woken and again once the current ones are destroyed, so callers
// have to check it.
DrivingButtons* DrivingButtons::instance() { return current().get(); }

// When a second set of controls wakes, it replaces the first as the current one.
void DrivingButtons::Awake() { current() = this; }

void DrivingButtons::Start() {
    // The slot numbers must match the button order in OnDestroy, which uses them to find each
    // listener again.
    Listen(gasButton, &DrivingButtons::gasPressed, 0);
    Listen(brakeButton, &DrivingButtons::brakePressed, 1);
    Listen(leftButton, &DrivingButtons::leftPressed, 2);
    Listen(rightButton, &DrivingButtons::rightPressed, 3);
    Listen(handbrakeButton, &DrivingButtons::handbrakePressed, 4);
    Listen(nitroButton, &DrivingButtons::nitroPressed, 5);
}

void DrivingButtons::Listen(const Ref<Button>& button, bool DrivingButtons::*flag, size_t slot) {
    Button* b = button.get();
    // A missing button leaves its slot at 0, which OnDestroy takes as nothing to remove.
    if (!b) return;
    Ref<DrivingButtons> self(this);
    // The listener holds a Ref and checks it at each call, so a button that outlives these
    // controls does not write through a stale pointer.
    listeners_[slot] = b->AddPressListener([self, flag](bool down) {
        if (DrivingButtons* d = self.get()) d->*flag = down;
    });
}

void DrivingButtons::HoldButtonsForDevices() {
    const std::pair<Ref<Button>*, DrivingAxis> controls[] = {
        {&gasButton, DrivingAxis::Gas},         {&brakeButton, DrivingAxis::Brake},
        {&leftButton, DrivingAxis::Left},       {&rightButton, DrivingAxis::Right},
        {&handbrakeButton, DrivingAxis::Handbrake}, {&nitroButton, DrivingAxis::Nitro}};
    // Hold is called with false as well as true, so a button lets go once its key does or
    // useDevices is switched off. A stick at 0.08 stays under the threshold and holds no button,
    // yet FixedUpdate still ramps the input toward 0.08.
    for (const auto& [button, axis] : controls)
        if (Button* b = button->get())
            b->Hold(useDevices && deviceHold(axis, scriptName(axis)) > kHoldThreshold);
}

void DrivingButtons::Update() { HoldButtonsForDevices(); }

// The controls switched off (failure, clear, an intro): the car gets nothing more from them,
// and every button held lets go, so the game hears each release.
void DrivingButtons::OnDisable() {
    // Flags and inputs are cleared together, because a flag left set would start its input
    // climbing again as soon as the controls come back.
    gasPressed = brakePressed = leftPressed = rightPressed = handbrakePressed = nitroPressed = false;
    gasInput = brakeInput = leftInput = rightInput = handbrakeInput = 0;
    if (gameObject().destroyed()) return;  // torn down with its scene: nobody is left to tell
    for (const Ref<Button>* b : {&gasButton, &brakeButton, &leftButton, &rightButton, &handbrakeButton, &nitroButton})
        if (Button* button = b->get()) button->ReleaseAll();
}

void DrivingButtons::OnDestroy() {
    const Ref<Button>* buttons[] = {&gasButton, &brakeButton, &leftButton, &rightButton, &handbrakeButton,
                                    &nitroButton};
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (Button* b = buttons[i]->get(); b && listeners_[i]) b->RemoveListener(listeners_[i]);
    // Only the current instance clears the reference, so destroying older controls does not
    // unpublish newer ones.
    if (current().get() == this) current().reset();
}

void DrivingButtons::FixedUpdate() {
    static const std::string kGas = "gas", kBrake = "brake", kLeft = "left", kRight = "right", kHand = "handbrake";
    HoldButtonsForDevices();  // a hold that came in this frame reaches the game before this step
    const float dt = Time::fixedDeltaTime();
    const float up = sane(rampUp), down = sane(rampDown);
    const auto step = [&](float& input, bool pressed, DrivingAxis axis, const std::string& name) {
        float target = pressed ? 1.0f : 0.0f;
        // The pressed flag asks for the full 1; without it the target is the device's own
        // strength, such as 0.6 for a half-pulled trigger.
        if (useDevices) target = std::max(target, deviceHold(axis, name));
        // The input is a registered field that other code can write, so it is brought back into
        // 0..1 before it is ramped.
        input = ramp(std::clamp(std::isfinite(input) ? input : 0.0f, 0.0f, 1.0f), target, up, down, dt);
    };
    // Nitro is missing here because it has a pressed flag but no ramped input.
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

// The pending breakon has to be cancelled too, or one queued by Stopwhileturn would grant the
// permission again after this call.
void DrivingButtons::breakingreleases() {
    CancelInvoke("breakon");
    if (setCanReverse) setCanReverse(false);
}

void DrivingButtons::Stopwhileturn() {
    if (!brakeWhileTurning) return;
    const VehicleController* car = VehicleRegistry::activePlayerVehicle();
    // The speed is tested now and not again when breakon runs, so a car at 90 km/h that slows down
    // during the delay still gets the call.
    if (car && car->currentSpeed > kStopWhileTurnSpeed) Invoke("breakon", kBrakeHookDelay);
}

// brakeWhileTurning and setCanReverse are not registered here; they are set from code.
ST_COMPONENT(DrivingButtons) {
    t.Order(-50);  // the inputs are ramped before the cars read them
    t.Field("gasPressed", &DrivingButtons::gasPressed);
    t.Field("brakePressed", &DrivingButtons::brakePressed);
    t.Field("leftPressed", &DrivingButtons::leftPressed);
    t.Field("rightPressed", &DrivingButtons::rightPressed);
    t.Field("handbrakePressed", &DrivingButtons::handbrakePressed);
    t.Field("nitroPressed", &DrivingButtons::nitroPressed);
    t.Field("gasInput", &DrivingButtons::gasInput);
    t.Field("brakeInput", &DrivingButtons::brakeInput);
    t.Field("leftInput", &DrivingButtons::leftInput);
    t.Field("rightInput", &DrivingButtons::rightInput);
    t.Field("handbrakeInput", &DrivingButtons::handbrakeInput);
    t.Field("rampUp", &DrivingButtons::rampUp);
    t.Field("rampDown", &DrivingButtons::rampDown);
    t.Field("useDevices", &DrivingButtons::useDevices);
    t.Field("gasButton", &DrivingButtons::gasButton);
    t.Field("brakeButton", &DrivingButtons::brakeButton);
    t.Field("leftButton", &DrivingButtons::leftButton);
    t.Field("rightButton", &DrivingButtons::rightButton);
    t.Field("handbrakeButton", &DrivingButtons::handbrakeButton);
    t.Field("nitroButton", &DrivingButtons::nitroButton);
    t.Method("SetGas", &DrivingButtons::SetGas);
    t.Method("SetBrake", &DrivingButtons::SetBrake);
    t.Method("SetLeft", &DrivingButtons::SetLeft);
    t.Method("SetRight", &DrivingButtons::SetRight);
    t.Method("SetHandbrake", &DrivingButtons::SetHandbrake);
    t.Method("SetNitro", &DrivingButtons::SetNitro);
    t.Method("breakon", &DrivingButtons::breakon);
    t.Method("breakrelease", &DrivingButtons::breakrelease);
    t.Method("breakingreleases", &DrivingButtons::breakingreleases);
    t.Method("Stopwhileturn", &DrivingButtons::Stopwhileturn);
}

}  // namespace st
