/*
 * Drives a computer-controlled car along its spline. Each FixedUpdate raises the throttle, casts
 * three boxes to look ahead and to both sides, and adjusts the steering value h by what they hit.
 * A timer decides when h takes effect, and the result goes to CarController::MoveAI. h, accels and
 * timer carry over between steps, while collisions act on the cars' top speeds.
 */
#include "race/AIBasedCar.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "race/FloatText.h"

namespace st {

ST_COMPONENT(AIBasedCar) {
    t.Field("accels", &AIBasedCar::accels);
    t.Field("handbrake", &AIBasedCar::handbrake);
    t.Field("h", &AIBasedCar::h);
    t.Field("WanderSensitivity", &AIBasedCar::WanderSensitivity);
    t.Field("m_MaxDistance", &AIBasedCar::m_MaxDistance);
    t.Field("m_HitDetectForward", &AIBasedCar::m_HitDetectForward);
    t.Field("m_HitDetectRight", &AIBasedCar::m_HitDetectRight);
    t.Field("m_HitDetectLeft", &AIBasedCar::m_HitDetectLeft);
    t.Field("timer", &AIBasedCar::timer);
}

namespace {
const Vec3 kForwardHalfExtents{2.7f, 1.7f, 1.7f};
const Vec3 kSideHalfExtents{0.75f, 0.75f, 2.0f};
constexpr float kSideRangeDivisor = 7;

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
bool IsCar(const RaycastHit& hit) {
    return hit.collider && (hit.collider->CompareTag("AICar") || hit.collider->CompareTag("Player"));
}
}  // namespace

// Runs before the first drive step and overwrites h and m_MaxDistance, so values loaded through
// the registered fields do not last for these two.
void AIBasedCar::Start() {
    h = 0;
    spline = gameObject().GetComponent<SplineFollower>();
    m_car = gameObject().GetComponent<CarController>();
    m_MaxDistance = 10;
    m_Collider = gameObject().GetComponent<Collider>();
}

bool AIBasedCar::Debugging() const { return gameObject().name == "CARAIBlue"; }

// Without a spline follower the offset is 0, which FixedUpdate treats as being inside the band.
float AIBasedCar::LateralOffset() const {
    const SplineFollower* f = spline.get();
    return f ? f->motion.offset.x : 0.0f;
}

void AIBasedCar::FixedUpdate() {
    const float dt = Time::deltaTime();
    CarController* car = m_car.get();
    // 1. Throttle.
    accels += kThrottleStep;
    if (accels < 0) {
        accels = 0;
        handbrake = true;
    } else if (accels > 1) {
        accels = 1;
        handbrake = false;
    } else {
        // accels is between 0 and 1 here, so the handbrake is on only at exactly 0. The sensor
        // steps below may still change it.
        handbrake = accels <= 0;
    }
    // 2. Sensors, turned with the car.
    const Transform& t = transform();
    const Quat q = t.rotation();
    const Collider* own = m_Collider.get();
    const Vec3 sideOrigin = own ? own->bounds().center : t.position();
    m_HitDetectForward = Physics::BoxCast(t.position(), kForwardHalfExtents, t.forward(), m_HitForward, q, m_MaxDistance);
    // The side boxes reach 10 / 7, about 1.43 units, against 10 ahead.
    m_HitDetectRight = Physics::BoxCast(sideOrigin, kSideHalfExtents, t.right(), m_HitRight, q,
                                        m_MaxDistance / kSideRangeDivisor);
    m_HitDetectLeft = Physics::BoxCast(sideOrigin, kSideHalfExtents, -t.right(), m_HitLeft, q,
                                       m_MaxDistance / kSideRangeDivisor);
    const bool debug = Debugging();
    const float o = LateralOffset();
    // 3. Ahead.
    if (m_HitDetectForward) {
        if (IsCar(m_HitForward)) {
            // With an OffsetXLimit of 2 the band is 2.1: offset 1 raises h, -1 lowers it, and 3
            // raises it with the handbrake on. An offset of exactly 0 takes the first branch.
            const float band = (car ? car->OffsetXLimit : 0.0f) + 0.1f;
            if (o >= 0 && o < band) {
                h += 0.5f * dt;
                if (debug) Log::Info("CarSteerForwardLeft");
            } else if (o <= 0 && o > -band) {
                h -= 2 * dt;
                if (debug) Log::Info("CarSteerForwardRight" + FloatText(h));
            } else {
                h += 0.5f * dt;
                handbrake = true;
                if (debug) Log::Info("CarSteerNeutral" + FloatText(h));
            }
        } else {
            // Anything that is not a car lets h fade to 0 and releases the handbrake. The side
            // checks do the same later, so they can undo a handbrake set for a car ahead.
            h = MoveTowards(h, 0, 0.1f * dt);
            handbrake = false;
        }
    }
    // 4, 5. The sides.
    if (m_HitDetectRight) {
        if (IsCar(m_HitRight)) {
            h -= 0.1f * dt;
            if (debug) Log::Info("Right Hit");
        } else {
            h = MoveTowards(h, 0, 0.1f * dt);
            handbrake = false;
        }
    }
    if (m_HitDetectLeft) {
        if (IsCar(m_HitLeft)) {
            // Cars on both sides cancel out, since the right side took off the same amount.
            h += 0.1f * dt;
            if (debug) Log::Info("Left Hit");
        } else {
            h = MoveTowards(h, 0, 0.2f * dt);
            handbrake = false;
        }
    }
    // 6. The nudge timer.
    if (timer > 0) {
        // While the timer runs the factor is 0, so MoveAI gets no steering, though h goes on
        // changing.
        WanderSensitivity = 0;
        timer -= kTimerRate * dt;
    }
    // Tested after the countdown, so the step in which the timer runs out already steers. The
    // factor's sign depends on the side of the spline: negative for a positive offset, otherwise
    // positive.
    if (timer <= 0) {
        WanderSensitivity = o > 0 ? -kWander : kWander;
        timer = kTimerReset;
        if (car) car->m_Topspeed = static_cast<float>(Random::Range(28, 35));
        if (debug) {
            Log::Info("WanderSensitivity  " + FloatText(WanderSensitivity));
            Log::Info("Steering  " + FloatText(h));
        }
    }
    // 7. Drive.
    if (car) car->MoveAI(WanderSensitivity * h, accels, accels, handbrake);
}

// Slows this car and gives the other a new top speed. A top speed of 30 drops to 25, and further
// hits divide it again until the timer in FixedUpdate draws a new one.
void AIBasedCar::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other || !(other->CompareTag("AICar") || other->CompareTag("Player"))) return;
    // The collider hit may belong to a child object, so the controller is looked up on the
    // rigidbody's object when there is one.
    GameObject* carObject = collision.rigidbody ? &collision.rigidbody->gameObject() : other;
    CarController* otherCar = carObject->GetComponent<CarController>();
    if (!otherCar) return;
    if (CarController* car = m_car.get()) car->m_Topspeed = car->m_Topspeed / 1.2f;
    otherCar->m_Topspeed = static_cast<float>(Random::Range(30, 32));
}

void AIBasedCar::OnCollisionExit(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (other && (other->CompareTag("AICar") || other->CompareTag("Player"))) Log::Info("CarAiiiiii");
}

}  // namespace st
