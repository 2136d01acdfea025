/*
 * Turns touch input into calls to CarController::Move for the player's car. Touch callbacks store
 * a steering value and a pressed flag as they arrive, and FixedUpdate reads them at the physics
 * rate, ramping the throttle up or down. Awake creates the input actions that enabling, disabling
 * and Start rely on. Collisions with other cars change the top speeds of both.
 */
#include "race/CarUserControl.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/EnhancedTouchSupport.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "race/FloatText.h"

namespace st {

ST_COMPONENT(CarUserControl) {
    t.Field("pressed", &CarUserControl::pressed);
    t.Field("accels", &CarUserControl::accels);
    t.Field("m_Car", &CarUserControl::m_Car);
    t.Field("startTouchPosition", &CarUserControl::startTouchPosition);
    t.Field("EndTouchPosition", &CarUserControl::EndTouchPosition);
    t.Field("handbrake", &CarUserControl::handbrake);
    t.Field("distance", &CarUserControl::distance);
    t.Field("SteerAmountText", &CarUserControl::SteerAmountText);
    t.Field("h", &CarUserControl::h);
}

// If the actions cannot be created, _touchcontrols stays null and the methods that use it test for
// that. FixedUpdate still calls Move.
void CarUserControl::Awake() {
    try {
        _touchcontrols = std::make_unique<NewInput>();
    } catch (const std::exception& e) {
        // Without its actions the car cannot be steered; say why once and stay inert.
        Log::Error(std::string("CarUserControl on \"") + gameObject().path() + "\": " + e.what());
    }
    m_Car = gameObject().GetComponent<CarController>();
}

void CarUserControl::OnEnable() {
    if (_touchcontrols) _touchcontrols->Enable();
}

void CarUserControl::OnDisable() {
    if (_touchcontrols) _touchcontrols->Disable();
}

void CarUserControl::Start() {
    if (!_touchcontrols) return;
    auto touch = _touchcontrols->TouchInput();
    // The callbacks hold a Ref and look the component up on each call, so one that fires after the
    // component is gone does nothing.
    Ref<CarUserControl> self = this;
    auto call = [self](void (CarUserControl::*fn)(const ActionCallbackContext&)) {
        return [self, fn](const ActionCallbackContext& c) {
            if (CarUserControl* u = self.get()) (u->*fn)(c);
        };
    };
    touch.PrimaryTouchContact().started.Add(call(&CarUserControl::OnStartTouch));
    touch.PrimaryTouchDelta().performed.Add(call(&CarUserControl::OnStartTouchDelta));
    touch.PrimaryTouchDelta().canceled.Add([self](const ActionCallbackContext&) {
        if (CarUserControl* u = self.get()) {
            u->pressed = false;
            u->startTouchPosition.x = 0;
        }
    });
    touch.PrimaryTouch().canceled.Add([self](const ActionCallbackContext&) {
        if (CarUserControl* u = self.get()) u->pressed = false;
    });
    touch.PrimaryTouch().performed.Add([self](const ActionCallbackContext&) {
        if (CarUserControl* u = self.get()) u->pressed = true;
    });
    EnhancedTouchSupport::Enable();
}

void CarUserControl::OnStartTouch(const ActionCallbackContext&) {
    if (_touchcontrols) startTouchPosition = _touchcontrols->TouchInput().PrimaryTouchPosition().ReadValue<Vec2>();
}

void CarUserControl::OnStartTouchDelta(const ActionCallbackContext&) {
    if (!_touchcontrols) return;
    const Vec2 p = _touchcontrols->TouchInput().PrimaryTouchPosition().ReadValue<Vec2>();
    EndTouchPosition = p;
    distance = p.x - startTouchPosition.x;
    // Moving the start along makes distance the travel since the last event, not since the touch
    // began: x going 100, 130, 150 gives 30, then 20.
    startTouchPosition.x = p.x;
    h = distance * kSteerScale;
    if (Text* t = SteerAmountText.get()) t->text = FloatText(h);
}

void CarUserControl::OnEndTouch(const ActionCallbackContext&) {
    pressed = false;
    startTouchPosition.x = 0;
}

void CarUserControl::OnTouchPressedDown(const ActionCallbackContext&) { pressed = true; }

void CarUserControl::OnTouchPressedUp(const ActionCallbackContext&) { pressed = false; }

void CarUserControl::FixedUpdate() {
    const float v = pressed ? accels + kThrottleStep : accels - kThrottleStep;
    accels = std::clamp(v, 0.0f, 1.0f);
    handbrake = accels <= 0;
    // The throttle is also passed as the footbrake. SetInputs clamps that argument to -1 to 0, so
    // it never brakes; slowing down comes from the handbrake, set once the throttle reaches 0.
    if (CarController* car = m_Car.get()) car->Move(h, accels, accels, handbrake);
}

void CarUserControl::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !(other->CompareTag("AICar") || other->CompareTag("Player"))) return;
    // The collider hit may sit on a child object, so the car is looked up on the body's object
    // when there is one.
    GameObject* carObject = collision.rigidbody ? &collision.rigidbody->gameObject() : other;
    CarController* otherCar = carObject->GetComponent<CarController>();
    if (!otherCar) return;  // a car-tagged thing that is no car
    // Repeated hits add up: a top speed of 30 falls to 25, then to about 20.8.
    if (CarController* car = m_Car.get()) car->m_Topspeed = car->m_Topspeed / 1.2f;
    otherCar->m_Topspeed = static_cast<float>(Random::Range(30, 32));
}

}  // namespace st
