/*
 * Turns steering and pedal values into the motion of one race car. A driver script calls Move or
 * MoveAI, which builds a yaw offset, lets that yaw drift the car sideways, hands both offsets to
 * the spline follower, sets the wheel inputs and ends in Finish for torque, brakes, speed cap,
 * revs and gears. FixedUpdate separately copies the body's speed to the follower. Road triggers
 * keep _grounded, which gates the player's yaw and the levelling in the air. Start has to run
 * first, because it caches the body and sets the starting torque.
 */
#include "race/CarController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Physics.h"

namespace st {

ST_COMPONENT(CarController) {
    t.Field("m_CarDriveType", &CarController::m_CarDriveType);
    t.Field("m_WheelColliders", &CarController::m_WheelColliders);
    t.Field("m_WheelMeshes", &CarController::m_WheelMeshes);
    t.Field("m_WheelEffects", &CarController::m_WheelEffects);
    t.Field("m_CentreOfMassOffset", &CarController::m_CentreOfMassOffset);
    t.Field("m_MaximumSteerAngle", &CarController::m_MaximumSteerAngle);
    t.Field("m_SteerHelper", &CarController::m_SteerHelper);
    t.Field("m_TractionControl", &CarController::m_TractionControl);
    t.Field("m_FullTorqueOverAllWheels", &CarController::m_FullTorqueOverAllWheels);
    t.Field("m_ReverseTorque", &CarController::m_ReverseTorque);
    t.Field("m_MaxHandbrakeTorque", &CarController::m_MaxHandbrakeTorque);
    t.Field("m_Downforce", &CarController::m_Downforce);
    t.Field("m_SpeedType", &CarController::m_SpeedType);
    t.Field("m_Topspeed", &CarController::m_Topspeed);
    t.Field("m_RevRangeBoundary", &CarController::m_RevRangeBoundary);
    t.Field("m_SlipLimit", &CarController::m_SlipLimit);
    t.Field("m_BrakeTorque", &CarController::m_BrakeTorque);
    t.Field("spline", &CarController::spline);
    t.Field("_grounded", &CarController::_grounded);
    t.Field("OffsetX", &CarController::OffsetX);
    t.Field("OffsetXStart", &CarController::OffsetXStart);
    t.Field("OffsetXLimit", &CarController::OffsetXLimit);
    t.Field("OffsetXVar", &CarController::OffsetXVar);
    t.Field("OffsetRotationY", &CarController::OffsetRotationY);
    t.Field("MaxRotationY", &CarController::MaxRotationY);
    t.Field("OffsetRotationVar", &CarController::OffsetRotationVar);
    t.Field("m_handbrake", &CarController::m_handbrake);
    t.Field("camera", &CarController::camera);
    t.Field("contactoffset", &CarController::contactoffset);
    t.Field("steeramount", &CarController::steeramount);
    t.Field("MinSwipeDist", &CarController::MinSwipeDist);
    // The setter has an empty body, so a value written through the table is dropped and the live
    // value stays.
    t.Property("CurrentSpeed", &CarController::currentSpeedField, &CarController::setReadOnly);
    t.Property("CurrentSteerAngle", &CarController::steerField, &CarController::setReadOnly);
    t.Property("Revs", &CarController::revsField, &CarController::setReadOnly);
    t.Property("AccelInput", &CarController::accelField, &CarController::setReadOnly);
    t.Property("BrakeInput", &CarController::brakeField, &CarController::setReadOnly);
    t.Property("m_GearNum", &CarController::gearField, &CarController::setReadOnlyInt);
    // The same string is passed to Invoke and CancelInvoke, so a rename has to change all of them
    // together.
    t.Method("DefaultSteering", &CarController::DefaultSteering);
    t.Method("RestartLevel", &CarController::RestartLevel);
}

namespace {
constexpr float kBuildUpSpeed = 15;    // mph; the player's car builds yaw above it
constexpr float kAiBuildUpSpeed = 20;  // mph; an AI car's
constexpr float kBuildUpGain = 8.5f;
constexpr float kBandMargin = 0.1f;
constexpr float kDriftDivisor = 1.5f;
constexpr float kAimOffset = 0.75f;
constexpr float kAimRate = 2;          // per physics step, times the fixed step
constexpr float kDefaultSteeringDelay = 0.15f;
constexpr float kAiDefaultSteeringDelay = 0.1f;
constexpr float kDefaultSteeringRate = 30;  // degrees per second of physics steps
constexpr float kShakeSpeed = 10;
constexpr float kShakeGain = 0.25f;
constexpr float kLevelHold = 0.02f;
constexpr float kDriveBrakeSpeed = 5;
constexpr float kDriveBrakeAngle = 50;
constexpr float kPedalFactor = 50;
constexpr float kRoadGravity = -9.81f;
constexpr float kAirGravity = -20;
constexpr float kDownforcePush = 500;

// Lands exactly on the target once it is within maxDelta, so it cannot overshoot or jitter: from 1
// towards 0 by 0.6 gives 0.4, then 0.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float Heading(const Transform& t) { return t.eulerAngles().y; }
float AngleBetween(Vec3 a, Vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    // Rounding can push the cosine of two parallel vectors just past 1, where acos returns NaN;
    // the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

// Gives mph whatever m_SpeedType says: 10 m/s reads as about 22.4. The component lookup serves
// calls made before Start has cached the body; with no body the speed is 0.
float CarController::CurrentSpeed() const {
    const Rigidbody* rb = m_Rigidbody.get();
    if (!rb) rb = gameObject().GetComponent<Rigidbody>();
    return rb ? glm::length(rb->velocity()) * kMphPerMetrePerSecond : 0.0f;
}

void CarController::Start() {
    if (WheelCollider* w0 = m_WheelColliders.empty() ? nullptr : m_WheelColliders[0].get())
        if (Rigidbody* body = w0->attachedRigidbody()) body->SetCenterOfMass(m_CentreOfMassOffset);
    // Replaces whatever value the field table loaded. It must stay finite, because Finish
    // multiplies it by a handbrake of 0 or 1, and infinity times 0 would be NaN.
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    m_Rigidbody = gameObject().GetComponent<Rigidbody>();
    // Traction control holds back its share of the torque at the start: 1500 with a control of 0.5
    // begins at 750. AdjustTorque then raises it while the wheels grip.
    m_CurrentTorque = m_FullTorqueOverAllWheels - (m_TractionControl * m_FullTorqueOverAllWheels);
    if (SplineFollower* f = spline.get()) {
        f->motion.hasOffset = true;
        f->motion.hasRotationOffset = true;
    }
    OffsetX = OffsetXStart;
    OffsetRotationY = 0;
    if (SplineFollower* f = spline.get()) f->followSpeed = 0;
    if (VirtualCamera* cam = camera.get()) transposer = cam->GetNoise();
}

void CarController::FixedUpdate() {
    if (SplineFollower* f = spline.get()) f->followSpeed = CurrentSpeed();
}

void CarController::PlaceWheelMeshes() {
    // Wheel i drives mesh i, so both lists must be in the same order. The shorter list ends the
    // loop, and an empty slot skips only its own pair.
    for (size_t i = 0; i < 4 && i < m_WheelColliders.size() && i < m_WheelMeshes.size(); ++i) {
        WheelCollider* w = m_WheelColliders[i].get();
        GameObject* mesh = m_WheelMeshes[i].get();
        if (!w || !mesh) continue;
        Vec3 p;
        Quat q;
        w->GetWorldPose(p, q);
        mesh->transform().SetPositionAndRotation(p, q);
    }
}

void CarController::BuildUp(bool right, float step, float towardAim) {
    // The limit is tested before the step, so one step may carry the yaw past it.
    if (right ? OffsetRotationY < MaxRotationY : OffsetRotationY > -MaxRotationY) OffsetRotationY += step;
    // A towardAim of 0 means "leave the camera alone", which is what MoveAI passes. Otherwise the
    // aim slides by 0.04 per call at a step of 0.02 s.
    if (towardAim != 0)
        if (VirtualCamera* cam = camera.get()) {
            AimComposer* aim = cam->GetAim();
            aim->trackedObjectOffset.x =
                MoveTowards(aim->trackedObjectOffset.x, towardAim, kAimRate * Time::fixedDeltaTime());
        }
    // Turning again cancels a pending return to centre, which would otherwise work against the new
    // yaw. This happens even when the yaw is already at its limit.
    CancelInvoke("DefaultSteering");
}

// Moves the car sideways in proportion to its yaw and in inverse proportion to its speed. With
// OffsetXVar 1, a yaw of 12 degrees at 40 mph gives (1 / 40) * (12 / 1.5) = 0.2 per call.
void CarController::Drift() {
    SplineFollower* f = spline.get();
    if (!f) return;
    // This is the yaw last written to the follower, so during Move and MoveAI the drift does not
    // yet include the yaw built up earlier in the same call.
    const float r = f->motion.rotationOffset.y;
    const float speed = CurrentSpeed();
    // The drift divides by the speed: standing still (or as good as) there is no drift, rather
    // than an offset thrown to infinity.
    if (!(speed > 1e-3f)) return;
    const float step = (OffsetXVar / speed) * (r / kDriftDivisor);
    if (!std::isfinite(step)) return;
    if (r > 0 && OffsetX < OffsetXLimit + kBandMargin) OffsetX += step;
    if (r < 0 && OffsetX > kBandMargin - OffsetXLimit) OffsetX += step;
}

void CarController::HoldLevelInAir() {
    if (_grounded) return;
    Transform& t = transform();
    // The target keeps the heading and drops pitch and roll, so levelling does not turn the car.
    const Quat level = EulerToQuat(Vec3(0, Heading(t), 0));
    Quat cur = t.rotation();
    if (glm::dot(level, cur) < 0) cur = -cur;  // the shorter way round
    // k is the share of the current rotation that is kept, 0.0004 at a step of 0.02 s, so the
    // result is almost wholly level after one call.
    const float k = kLevelHold * Time::fixedDeltaTime();
    t.SetRotation(glm::normalize(level * (1 - k) + cur * k));
}

// Runs after BuildUp and Drift so that the follower gets this call's results. The yaw written here
// is what Drift reads on the next call.
void CarController::ApplyFollowerOffsets() {
    if (SplineFollower* f = spline.get()) {
        f->motion.rotationOffset = Vec3(0, OffsetRotationY, 0);
        f->motion.offset = Vec2(OffsetX, 0);
    }
}

void CarController::SetInputs(float accel, float footbrake, bool handbrake, float steer) {
    accelInput_ = std::clamp(accel, 0.0f, 1.0f);
    // The footbrake comes in as -1 to 0 and is stored as 0 to 1: -0.4 becomes 0.4, and a positive
    // value becomes no braking at all.
    brakeInput_ = -1 * std::clamp(footbrake, -1.0f, 0.0f);
    m_handbrake = handbrake ? 1.0f : 0.0f;
    // The steer value is not clamped here. Move passes one already held to -1 to 1, while MoveAI
    // passes its argument as it came. A steer of 0.5 with a maximum of 25 gives 12.5 degrees on
    // wheels 0 and 1.
    m_SteerAngle = steer * m_MaximumSteerAngle;
    for (size_t i = 0; i < 2 && i < m_WheelColliders.size(); ++i)
        if (WheelCollider* w = m_WheelColliders[i].get()) w->SetSteerAngle(m_SteerAngle);
}

void CarController::Finish() {
    SteerHelper();
    // Has to come before the rear brake loop below, since it may write brake torque to all four
    // wheels and would overwrite the handbrake.
    ApplyDrive(accelInput_, brakeInput_);
    CapSpeed();
    // The handbrake owns the rear brakes: locked while it is set, free otherwise.
    for (size_t i = 2; i < 4 && i < m_WheelColliders.size(); ++i)
        if (WheelCollider* w = m_WheelColliders[i].get()) w->SetBrakeTorque(m_handbrake * m_MaxHandbrakeTorque);
    // Revs are worked out with the gear from before GearChanging, so a shift shows in them on the
    // next call.
    CalculateRevs();
    GearChanging();
    CheckForWheelSpin();
    // Comes last, so the torque it adjusts is first used by ApplyDrive in the next call.
    TractionControl();
}

void CarController::Move(float steering, float accel, float footbrake, bool handbrake) {
    PlaceWheelMeshes();
    steeramount = std::clamp(steering, -1.0f, 1.0f);
    // Yaw grows with the steering and shrinks with speed: OffsetRotationVar 8 at 40 mph and
    // steering 0.5 gives 8 / 40 * 0.5 * 8.5 = 0.85 degrees per call. No more is added within 0.1
    // of the right edge of the band.
    if (CurrentSpeed() > kBuildUpSpeed && steeramount > MinSwipeDist && _grounded &&
        OffsetX < OffsetXLimit - kBandMargin)
        BuildUp(true, (OffsetRotationVar / CurrentSpeed()) * steeramount * kBuildUpGain, kAimOffset);
    if (CurrentSpeed() > kBuildUpSpeed && steeramount < -MinSwipeDist && _grounded &&
        OffsetX > kBandMargin - OffsetXLimit)
        BuildUp(false, (OffsetRotationVar / CurrentSpeed()) * steeramount * kBuildUpGain, -kAimOffset);
    Drift();
    // Centring is requested only at exactly 0. Steering inside the dead zone, such as 0.05 with a
    // MinSwipeDist of 0.1, neither builds yaw nor asks for centring.
    if (steeramount == 0 && OffsetRotationY != 0) Invoke("DefaultSteering", kDefaultSteeringDelay);
    if (transposer) {
        const float g = CurrentSpeed() > kShakeSpeed ? kShakeGain : 0.0f;
        transposer->amplitudeGain = g;
        transposer->frequencyGain = g;
    }
    HoldLevelInAir();
    ApplyFollowerOffsets();
    SetInputs(accel, footbrake, handbrake, steeramount);
    Finish();
}

void CarController::MoveAI(float steering, float accel, float footbrake, bool handbrake) {
    PlaceWheelMeshes();
    // Only the sign of the steering matters for the yaw, so 0.1 turns as hard as 1: at 40 mph, 8 /
    // 40 * 8.5 = 1.7 degrees per call. Unlike Move, this does not ask for road contact.
    if (CurrentSpeed() > kAiBuildUpSpeed && steering > 0 && OffsetX < OffsetXLimit - kBandMargin) {
        BuildUp(true, (OffsetRotationVar / CurrentSpeed()) * kBuildUpGain, 0);
        Log::Info("Right Turn");
    }
    if (CurrentSpeed() > kAiBuildUpSpeed && steering < 0 && OffsetX > kBandMargin - OffsetXLimit) {
        BuildUp(false, -(OffsetRotationVar / CurrentSpeed()) * kBuildUpGain, 0);
        Log::Info("Left Turn");
    }
    Drift();
    if (steering == 0 && OffsetRotationY != 0) Invoke("DefaultSteering", kAiDefaultSteeringDelay);
    HoldLevelInAir();
    ApplyFollowerOffsets();
    SetInputs(accel, footbrake, handbrake, steering);
    Finish();
}

void CarController::DefaultSteering() {
    // One invocation takes only one step towards 0, 0.6 degrees at a step of 0.02 s, so undoing a
    // yaw of 12 takes 20 of them. Move and MoveAI keep asking while the steering is 0.
    OffsetRotationY = MoveTowards(OffsetRotationY, 0, kDefaultSteeringRate * Time::fixedDeltaTime());
    // This runs outside Move and MoveAI, so it passes the yaw to the follower itself.
    if (SplineFollower* f = spline.get()) f->motion.rotationOffset = Vec3(0, OffsetRotationY, 0);
    if (gameObject().name == "CARAIBlue") Log::Info("DefaultSteeringCalled");
}

void CarController::RestartLevel() { SceneManager::LoadScene(0); }

bool CarController::AnySkidSoundPlaying() const {
    for (size_t i = 0; i < 2 && i < m_WheelEffects.size(); ++i)
        if (const WheelEffects* e = m_WheelEffects[i].get(); e && e->PlayingAudio()) return true;
    return false;
}

// Turns the velocity by part of the heading change since the last call, so that the car goes where
// it points. From 30 to 34 degrees with a helper of 0.6, the velocity turns by 2.4 degrees.
void CarController::SteerHelper() {
    Rigidbody* rb = m_Rigidbody.get();
    for (size_t i = 0; i < 4 && i < m_WheelColliders.size(); ++i) {
        WheelCollider* w = m_WheelColliders[i].get();
        WheelHit hit;
        if (w) w->GetGroundHit(hit);
        if (!w || hit.normal == Vec3(0)) return;  // a wheel in the air: no correction
    }
    const float heading = Heading(transform());
    // The limit skips sudden jumps, including the wrap from 359 to 1 degrees, which reads as a
    // change of 358. The old heading is still updated below, so the next call works normally.
    if (std::fabs(m_OldRotation - heading) < 10 && rb) {
        const float turn = (heading - m_OldRotation) * m_SteerHelper;
        const Quat q = glm::angleAxis(glm::radians(turn), Vec3(0, 1, 0));
        rb->SetVelocity(q * rb->velocity());
    }
    m_OldRotation = heading;
}

// Shares the torque among the driven wheels, then applies the foot pedal. With a current torque of
// 750 and full throttle, four driven wheels get 187.5 each and two get 375 each.
void CarController::ApplyDrive(float accel, float footbrake) {
    auto wheel = [&](size_t i) { return i < m_WheelColliders.size() ? m_WheelColliders[i].get() : nullptr; };
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive: {
            const float torque = accel * (m_CurrentTorque / 4.0f);
            for (size_t i = 0; i < 4; ++i)
                if (WheelCollider* w = wheel(i)) {
                    w->SetMotorTorque(torque);
                    w->SetContactOffset(contactoffset);
                }
            break;
        }
        case CarDriveType::FrontWheelDrive: {
            const float torque = accel * (m_CurrentTorque / 2.0f);
            for (size_t i = 0; i < 2; ++i)
                if (WheelCollider* w = wheel(i)) w->SetMotorTorque(torque);
            break;
        }
        case CarDriveType::RearWheelDrive: {
            const float torque = accel * (m_CurrentTorque / 2.0f);
            for (size_t i = 2; i < 4; ++i)
                if (WheelCollider* w = wheel(i)) w->SetMotorTorque(torque);
            break;
        }
    }
    const Rigidbody* rb = m_Rigidbody.get();
    const Vec3 velocity = rb ? rb->velocity() : Vec3(0);
    for (size_t i = 0; i < 4; ++i) {
        WheelCollider* w = wheel(i);
        if (!w) continue;
        // The pedal brakes only while the car moves faster than 5 mph and roughly nose first.
        // Otherwise it means reverse, and the negative motor torque replaces the one set above, so
        // this loop must follow the switch.
        if (CurrentSpeed() > kDriveBrakeSpeed && AngleBetween(transform().forward(), velocity) < kDriveBrakeAngle) {
            w->SetBrakeTorque(m_BrakeTorque * footbrake * kPedalFactor);
        } else if (footbrake > 0) {
            w->SetBrakeTorque(0);
            w->SetMotorTorque(-m_ReverseTorque * footbrake * kPedalFactor);
        }
    }
}

// Scales the velocity down to the cap and keeps its direction. m_Topspeed is in the unit named by
// m_SpeedType: 200 mph is about 89.4 m/s.
void CarController::CapSpeed() {
    Rigidbody* rb = m_Rigidbody.get();
    if (!rb) return;
    const float factor = m_SpeedType == SpeedType::MPH ? kMphPerMetrePerSecond : kKphPerMetrePerSecond;
    const Vec3 v = rb->velocity();
    const float len = glm::length(v);
    if (len * factor > m_Topspeed) rb->SetVelocity(len > 0.00001f ? (m_Topspeed / factor) * (v / len) : Vec3(0));
}

// Tracks how far the speed has come through the current gear's band. In gear 1 of 5 the band is
// 0.2 to 0.4 of top speed, so 60 out of 200 gives a target of 0.5.
void CarController::CalculateGearFactor() {
    const float n = static_cast<float>(NoOfGears);
    const float f = m_Topspeed != 0 ? std::fabs(CurrentSpeed() / m_Topspeed) : 0.0f;
    const float lo = static_cast<float>(m_GearNum) / n, hi = static_cast<float>(m_GearNum + 1) / n;
    const float target = hi != lo ? std::clamp((f - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    // Eases towards the target, by a tenth of the gap at 0.02 s. The clamp keeps a long frame from
    // overshooting.
    m_GearFactor = glm::mix(m_GearFactor, target, std::clamp(5 * Time::deltaTime(), 0.0f, 1.0f));
}

void CarController::CalculateRevs() {
    CalculateGearFactor();
    const float gf = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    // Higher gears start from higher revs. With a boundary of 1, gear 1 of 5 runs from 0.36 to 1,
    // so a gear factor of 0.5 gives 0.68.
    const float lo = ULerp(0, m_RevRangeBoundary, CurveFactor(gf));
    const float hi = ULerp(m_RevRangeBoundary, 1, gf);
    revs_ = ULerp(lo, hi, m_GearFactor);
}

void CarController::GearChanging() {
    const float n = static_cast<float>(NoOfGears);
    const float f = m_Topspeed != 0 ? std::fabs(CurrentSpeed() / m_Topspeed) : 0.0f;
    const float g = static_cast<float>(m_GearNum);
    // Shifts by at most one gear per call. Gear 1 of 5 drops below 0.2 of top speed, rises above
    // 0.4 and holds in between.
    if (m_GearNum > 0 && f < g / n) --m_GearNum;
    else if (f > (g + 1) / n && m_GearNum < NoOfGears - 1) ++m_GearNum;
}

void CarController::CheckForWheelSpin() {
    for (size_t i = 0; i < 4 && i < m_WheelColliders.size(); ++i)
        if (WheelCollider* w = m_WheelColliders[i].get()) {
            w->ResetSprungMasses();
            break;  // one call works them out for every wheel of the body
        }
    for (size_t i = 0; i < 2 && i < m_WheelEffects.size(); ++i) {
        WheelEffects* e = m_WheelEffects[i].get();
        if (!e) continue;
        // Smoke depends on how hard the car is steered, not on measured wheel slip: with a limit
        // of 0.5, a steeramount of 0.5 or -0.5 starts it.
        if (steeramount >= m_SlipLimit || steeramount <= -m_SlipLimit) e->EmitTyreSmoke();
        else e->EndSkidTrail();
    }
}

void CarController::TractionControl() {
    auto adjust = [&](size_t i) {
        if (i >= m_WheelColliders.size()) return;
        WheelCollider* w = m_WheelColliders[i].get();
        if (!w) return;
        WheelHit hit;
        w->GetGroundHit(hit);
        // Every driven wheel adjusts the one shared torque, so a four-wheel car can change it four
        // times per call.
        AdjustTorque(hit.forwardSlip);
    };
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive:
            for (size_t i = 0; i < 4; ++i) adjust(i);
            break;
        case CarDriveType::RearWheelDrive:
            adjust(2), adjust(3);
            break;
        case CarDriveType::FrontWheelDrive:
            adjust(0), adjust(1);
            break;
    }
}

void CarController::AdjustTorque(float forwardSlip) {
    // The torque is tested before the subtraction, so it may end slightly below 0; the next
    // adjustment then raises it again.
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0) {
        m_CurrentTorque -= 10 * m_TractionControl;
    } else {
        m_CurrentTorque += 10 * m_TractionControl;
        if (m_CurrentTorque > m_FullTorqueOverAllWheels) m_CurrentTorque = m_FullTorqueOverAllWheels;
    }
}

// Every collider of the car (body and wheels) reports its own contacts, and a road is laid in
// pieces whose triggers overlap at the joins: the car is on the road while any of its colliders
// touches any "Street" trigger, and leaves it when the last such contact ends.
void CarController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Street")) return;
    // Counting carries the car over a join: entering the next piece before leaving the last goes
    // 1, 2, 1 and never reaches 0.
    ++streetContacts_;
    _grounded = true;
    Physics::SetGravity(Vec3(0, kRoadGravity, 0));
}

void CarController::OnTriggerStay(Collider& other) {
    if (other.CompareTag("Street")) _grounded = true;
}

void CarController::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Street")) return;
    // The floor stops an exit without a counted entry from making the count negative, which would
    // hide a later contact.
    streetContacts_ = std::max(0, streetContacts_ - 1);
    if (streetContacts_ > 0) return;
    _grounded = false;
    // World-wide: every body falls harder while any car is off the road.
    Physics::SetGravity(Vec3(0, kAirGravity, 0));
    // A single push along the car's own down direction as it leaves the road, 100 * 500 = 50000
    // with the default m_Downforce.
    if (Rigidbody* rb = m_Rigidbody.get()) rb->AddForce(-transform().up() * m_Downforce * kDownforcePush, ForceMode::Force);
}

}  // namespace st
