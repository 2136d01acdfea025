/*
 * Drives an arcade car through a Rigidbody and four wheel colliders. Each fixed step reads the
 * pedals, measures speed and tyre contact, chooses a gear and sets the wheel torques and steering,
 * then applies the assists, the speed cap and the overturn timer. Later stages read members that
 * earlier ones wrote, such as wheels_, forwardSpeed_, engineRpm and reversing_, so the order of
 * the calls matters. Awake repairs the settings and finds the wheels before that; the per-frame
 * methods only update the engine sound and the wheel models.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/AutomationHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/DrivingInput.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/TorqueCurve.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace st {
namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;
constexpr float kKmh = 3.6f;                // m/s to km/h
constexpr float kReverseEngageSpeed = 0.5f;  // m/s: slower than this the brake may select reverse
// A pedal at or below this counts as released when a gear is chosen or coasting is decided; the
// drive torque still scales with the raw pedal value.
constexpr float kPedalDeadZone = 0.05f;

// The finite test comes first because std::clamp alone would let a NaN through.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float clampSigned(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
// A value the game writes at run time: nonsense reads as `fallback`, never as a crash.
float usable(float v, float lo, float fallback) { return std::isfinite(v) && v >= lo ? v : fallback; }

// Scene values: out of range gets one message naming the field and a clamp.
void checkRange(const std::string& where, const char* name, float& v, float lo, float hi) {
    if (std::isfinite(v) && v >= lo && v <= hi) return;
    // A value that is not finite has no nearest bound and takes the low one: a maxSteerAngle of
    // 150 becomes 80, a NaN becomes 0.
    const float fixed = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    Log::Warning(fmt::format("{}: {} {} is out of range ({} to {}); using {}", where, name, v, lo, hi, fixed));
    v = fixed;
}
}  // namespace

// Shared by all cars. While it is unset, ChooseGear treats reversing as allowed.
std::function<bool()> VehicleController::canReverse;

std::string VehicleController::Where() const { return "VehicleController on \"" + gameObject().path() + "\""; }

Rigidbody* VehicleController::body() const {
    // The component is looked up once and kept; while none is found each call looks again, so a
    // Rigidbody added later is picked up.
    if (Rigidbody* rb = body_.get()) return rb;
    Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
    body_ = rb;
    return rb;
}

WheelCollider* VehicleController::wheel(Wheel w) const {
    switch (w) {
        case FrontLeft: return frontLeftWheel.get();
        case FrontRight: return frontRightWheel.get();
        case RearLeft: return rearLeftWheel.get();
        case RearRight: return rearRightWheel.get();
        default: return nullptr;
    }
}

bool VehicleController::isGrounded(Wheel w) const {
    const WheelCollider* c = wheel(w);
    return c && c->isActiveAndEnabled() && c->isGrounded();
}

void VehicleController::Awake() {
    CheckSettings();
    FindWheels();
    if (!body()) Log::Warning(Where() + ": there is no Rigidbody on its object; it drives nothing");
}

void VehicleController::OnEnable() {
    if (isPlayerVehicle) VehicleRegistry::Enabled(*this);
}

// Not tied to isPlayerVehicle, so a car whose flag was cleared after OnEnable is still reported to
// the registry.
void VehicleController::OnDisable() { VehicleRegistry::Disabled(*this); }

void VehicleController::OnDestroy() { VehicleRegistry::Disabled(*this); }

void VehicleController::Start() {
    // A second pass takes in wheels and friction set up since Awake; wheelsChecked_ keeps the
    // missing-wheel warning from appearing twice.
    FindWheels();
    // Without an AudioSource that has a clip, audioRef_ stays empty and Update leaves the sound
    // alone.
    if (AudioSource* a = gameObject().GetComponent<AudioSource>(); a && a->clip) {
        audioRef_ = a;
        a->SetLoop(true);
        if (!a->isPlaying()) a->Play();
    }
    engineRpm = idleRpm;
}

// Wheels the scene left unset are found among the children by where they sit on the car.
void VehicleController::FindWheels() {
    // The order has to match the Wheel enum, whose values index this array and wheels_.
    Ref<WheelCollider>* slots[] = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel};
    const bool allSet = std::all_of(std::begin(slots), std::end(slots), [](auto* s) { return static_cast<bool>(*s); });
    if (!allSet) {
        const Transform& root = transform();
        for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
            const Vec3 p = root.InverseTransformPoint(w->transform().TransformPoint(w->center()));
            // The quadrant in the car's own space gives the slot: a wheel at x -0.8, z -1.3 gets 2
            // + 0 = 2, rear left.
            const int i = (p.z >= 0 ? 0 : 2) + (p.x >= 0 ? 1 : 0);
            // Wheels the scene assigned are kept, and of two wheels in the same quadrant the first
            // one found wins.
            if (!*slots[i]) *slots[i] = w;
        }
    }
    float radius = 0;
    int n = 0;
    for (int i = 0; i < WheelCount; ++i) {
        WheelCollider* w = slots[i]->get();
        if (!w) continue;
        // Drive scales the rear grip from this stored value, so it must be read while the hand
        // brake is not applied; otherwise the lowered grip would become the normal one.
        wheels_[i].sideStiffness = w->sidewaysFriction().stiffness;
        radius += w->radius();
        ++n;
    }
    // With no wheels the previous radius stays, which avoids a division by zero.
    if (n > 0) wheelRadius_ = radius / static_cast<float>(n);
    // Wheelbase: between the axles' middles along the car.
    const auto axleZ = [&](int a, int b) {
        float z = 0;
        int k = 0;
        for (int i : {a, b})
            if (WheelCollider* w = slots[i]->get()) {
                z += transform().InverseTransformPoint(w->transform().TransformPoint(w->center())).z;
                ++k;
            }
        // An axle without wheels counts as sitting at the car's origin.
        return k ? z / static_cast<float>(k) : 0.0f;
    };
    // Axles at z 1.4 and -1.3 give 2.7. The floor of 0.5 keeps the grip-based steering lock in
    // Steer from collapsing to zero when wheels are missing.
    wheelbase_ = std::max(0.5f, std::fabs(axleZ(FrontLeft, FrontRight) - axleZ(RearLeft, RearRight)));
    if (n < WheelCount && !wheelsChecked_)
        Log::Warning(Where() + ": found " + std::to_string(n) + " of its 4 wheels; the missing ones do nothing");
    wheelsChecked_ = true;
}

// The order matters where one setting bounds another: idleRpm is repaired before maxRpm, maxRpm
// before launchRpm and shiftUpRpm, and shiftUpRpm before shiftDownRpm. With idleRpm 900, a maxRpm
// of 500 becomes 901.
void VehicleController::CheckSettings() {
    const std::string where = Where();
    checkRange(where, "engineTorque", engineTorque, 0, 1e6f);
    checkRange(where, "idleRpm", idleRpm, 0, 1e5f);
    checkRange(where, "maxRpm", maxRpm, idleRpm + 1, 1e5f);
    checkRange(where, "launchRpm", launchRpm, idleRpm, maxRpm);
    checkRange(where, "shiftUpRpm", shiftUpRpm, idleRpm, maxRpm);
    checkRange(where, "shiftDownRpm", shiftDownRpm, 0, shiftUpRpm);
    checkRange(where, "shiftTime", shiftTime, 0, 5);
    checkRange(where, "reverseRatio", reverseRatio, 0.01f, 100);
    checkRange(where, "finalDrive", finalDrive, 0.01f, 100);
    checkRange(where, "maxSpeed", maxSpeed, 0, 5000);
    checkRange(where, "maxReverseSpeed", maxReverseSpeed, 0, 5000);
    checkRange(where, "maxSteerAngle", maxSteerAngle, 0, 80);
    checkRange(where, "highSpeedSteerAngle", highSpeedSteerAngle, 0, 80);
    checkRange(where, "steerGrip", steerGrip, 0.05f, 10);
    checkRange(where, "steerSpeed", steerSpeed, 1, 1e5f);
    checkRange(where, "brakeTorque", brakeTorque, 0, 1e6f);
    checkRange(where, "handbrakeTorque", handbrakeTorque, 0, 1e6f);
    checkRange(where, "handbrakeGrip", handbrakeGrip, 0, 1);
    checkRange(where, "coastBrakeTorque", coastBrakeTorque, 0, 1e6f);
    checkRange(where, "antiRoll", antiRoll, 0, 1e7f);
    checkRange(where, "downforce", downforce, 0, 1e4f);
    checkRange(where, "maxSlideAngle", maxSlideAngle, 0, 180);
    checkRange(where, "maxDriftAngle", maxDriftAngle, 0, 180);
    checkRange(where, "driftRecovery", driftRecovery, 0, 1e3f);
    checkRange(where, "airStability", airStability, 0, 1e3f);
    checkRange(where, "airDamping", airDamping, 0, 1e3f);
    checkRange(where, "airYawDamping", airYawDamping, 0, 1e3f);
    checkRange(where, "overturnAngle", overturnAngle, 1, 180);
    checkRange(where, "resetSpeed", resetSpeed, 0, 1000);
    checkRange(where, "autoResetDelay", autoResetDelay, 0, 1e6f);
    checkRange(where, "minEnginePitch", minEnginePitch, 0.05f, 10);
    checkRange(where, "maxEnginePitch", maxEnginePitch, minEnginePitch, 10);
    TorqueCurve::Sanitise(torqueCurve, where);
    bool badRatio = false;
    for (float& r : gearRatios)
        if (!std::isfinite(r) || r <= 0.01f || r > 100) {
            // A finite ratio moves to the nearest bound, while a NaN or infinite one becomes 1.
            r = std::isfinite(r) ? std::clamp(r, 0.01f, 100.0f) : 1.0f;
            badRatio = true;
        }
    if (badRatio) Log::Warning(where + ": gearRatios must be numbers from 0.01 to 100; clamped");
    // Gearbox::Ratio indexes the list without testing for an empty one, so at least one gear has
    // to remain.
    if (gearRatios.empty()) {
        Log::Warning(where + ": gearRatios is empty; using one gear of ratio 1");
        gearRatios.push_back(1.0f);
    }
}

// ---- the fixed step ----

void VehicleController::FixedUpdate() {
    Rigidbody* rb = body();
    // Measure, ApplyMassOverride and CapSpeed use the body without testing it, so this return
    // protects them.
    if (!rb) return;
    const float dt = Time::fixedDeltaTime();
    // The raw pointers are renewed each step from the wheel references, so a wheel removed or
    // swapped since the last step is not used through an old pointer.
    for (int i = 0; i < WheelCount; ++i) wheels_[i].collider = wheel(static_cast<Wheel>(i));
    ReadInputs();
    Measure();
    ApplyMassOverride();
    ChooseGear(dt);
    Drive(dt);
    Steer(dt);
    // Contacts reported after the last physics step; the next one reports afresh.
    const bool touching = touching_;
    touching_ = false;
    // A kinematic body does not respond to forces, so the assists and the cap are skipped, while
    // the overturn timer still runs.
    if (!rb->isKinematic()) {
        assists_.Apply(*this, *rb, wheels_, groundedWheels, touching, handbrake_ > kPedalDeadZone);
        CapSpeed();
    }
    TrackOverturn(dt);
}

void VehicleController::ReadInputs() {
    // The game's writes hold through this frame and the next; otherwise the buttons drive.
    const int64_t fresh = Time::frameCount() - 1;
    float gas = 0, brake = 0, steer = 0, hand = 0;
    if (const DrivingButtons* b = DrivingButtons::instance()) {
        // Controls switched off (an intro, a failure, the clear) give nothing: the car coasts.
        if (b->isActiveAndEnabled()) {
            gas = b->gasInput;
            brake = b->brakeInput;
            steer = b->steer();
            hand = b->handbrakeInput;
        }
    } else {
        // No on-screen controls in this scene: devices and scripts drive directly.
        const DrivingInput& in = DrivingInput::Current();
        static const std::string kGas = "gas", kBrake = "brake", kLeft = "left", kRight = "right", kHand = "handbrake";
        gas = std::max(in.gas(), AutomationHooks::scriptedInput(kGas));
        brake = std::max(in.brake(), AutomationHooks::scriptedInput(kBrake));
        // Left and right held equally cancel out to straight ahead.
        steer = std::max(in.right(), AutomationHooks::scriptedInput(kRight)) -
                std::max(in.left(), AutomationHooks::scriptedInput(kLeft));
        hand = std::max(in.handbrake(), AutomationHooks::scriptedInput(kHand));
    }
    if (!gasInput.WrittenSince(fresh)) gasInput.Feed(gas);
    if (!brakeInput.WrittenSince(fresh)) brakeInput.Feed(brake);
    if (!steerInput.WrittenSince(fresh)) steerInput.Feed(steer);
    if (!handbrakeInput.WrittenSince(fresh)) handbrakeInput.Feed(hand);
    // The rest of the step reads these bounded copies, so a gas of 3 written by the game counts as
    // 1 and a NaN as 0.
    gas_ = clamp01(gasInput);
    brake_ = clamp01(brakeInput);
    steer_ = clampSigned(steerInput);
    handbrake_ = clamp01(handbrakeInput);
}

void VehicleController::Measure() {
    const Rigidbody& rb = *body();
    const Vec3 v = rb.velocity();
    const Transform& t = transform();
    // Signed, so it is negative when rolling backward. currentSpeed below is the length of the
    // whole velocity and includes sideways and falling motion: 20 m/s in any direction reads 72
    // km/h.
    forwardSpeed_ = glm::dot(v, t.forward());
    currentSpeed = glm::length(v) * kKmh;
    groundedWheels = 0;
    const Vec3 up = t.up();
    for (VehicleWheel& w : wheels_) {
        WheelCollider* c = w.collider;
        w.grounded = c && c->isActiveAndEnabled() && c->isGrounded();
        // Cleared first so that an airborne wheel carries no load or slip over from its last
        // contact; grip and peakSlip do keep their last values.
        w.compression = 0;
        w.load = 0;
        w.slip = 0;
        if (!w.grounded) continue;
        ++groundedWheels;
        WheelHit hit;
        c->GetGroundHit(hit);
        w.load = hit.force;
        w.slip = hit.forwardSlip;
        const WheelFrictionCurve f = c->forwardFriction();
        // Peak friction of the tyre, which Drive multiplies by the load to get the force the wheel
        // can pass on.
        w.grip = f.extremumValue * f.stiffness;
        // The floor keeps a curve with a zero peak slip from making the smallest slip count as
        // sliding.
        w.peakSlip = std::max(0.05f, f.extremumSlip);
        Vec3 pose;
        Quat rot;
        c->GetWorldPose(pose, rot);
        const float extension = glm::dot(c->transform().TransformPoint(c->center()) - pose, up);
        // The travel the spring has left: with 0.3 of suspension distance and the wheel hanging
        // 0.18 below its mount, the compression is 0.12.
        w.compression = std::max(0.0f, c->suspensionDistance() - extension);
    }
    const bool front[] = {true, true, false, false};
    for (int i = 0; i < WheelCount; ++i) {
        wheels_[i].front = front[i];
        // For RearWheels the inner comparison is false, which equals front[i] only at the rear, so
        // just the rear pair is driven.
        wheels_[i].driven = driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels) == front[i];
    }
}

void VehicleController::ApplyMassOverride() {
    // Zero or less means no override and leaves the body's present mass as it is.
    if (massOverride <= 0) return;
    Rigidbody* rb = body();
    if (rb->mass() != massOverride) rb->SetMass(massOverride);
}

float VehicleController::EngineRpmFromSpeed() const {
    const float ratio = gearbox_.Ratio(gearRatios, reverseRatio) * finalDrive;
    // Based on the car's speed and not on wheel spin, so spinning tyres do not trigger shifts. At
    // 20 m/s with a radius of 0.35 the wheel turns at about 546 rpm, and an overall ratio of 12
    // makes that about 6550 at the engine.
    const float wheelRpm = std::fabs(forwardSpeed_) / std::max(0.05f, wheelRadius_) * 60.0f / (2.0f * kPi);
    return wheelRpm * ratio;
}

void VehicleController::SetGear(int gear) {
    // Asking for the gear already engaged starts no shift and does not run the callback.
    if (!gearbox_.Engage(gear, static_cast<int>(gearRatios.size()), shiftTime)) return;
    if (onGearChange) onGearChange();
}

void VehicleController::ChooseGear(float dt) {
    // The timer runs down before any gear is chosen, so a shift that ends in this step no longer
    // blocks the next one.
    gearbox_.Tick(dt);
    // Reverse: the brake held at a standstill selects it, while the game allows reversing.
    const bool allowed = autoReverse && (!canReverse || canReverse());
    if (!reversing_) {
        // An airborne car does not count as standing, so holding the brake in a jump does not
        // select reverse.
        const bool standing = std::fabs(forwardSpeed_) < kReverseEngageSpeed && groundedWheels > 0;
        if (allowed && standing && brake_ > kPedalDeadZone && gas_ <= kPedalDeadZone) {
            reversing_ = true;
            SetGear(-1);
        }
    } else if (!allowed || (gas_ > kPedalDeadZone && forwardSpeed_ > -kReverseEngageSpeed)) {
        // Gas pressed while rolling back faster than 0.5 m/s does not end reverse yet: Drive uses
        // it as the brake until the car has slowed. Losing the permission ends reverse at any
        // speed.
        reversing_ = false;
        SetGear(1);
    }
    direction = reversing_ ? -1 : 1;
    // In reverse the pedals swap roles, here and in Drive: the brake pedal drives and the gas
    // pedal brakes.
    const float throttle = reversing_ ? brake_ : gas_;

    const float fromSpeed = EngineRpmFromSpeed();
    const bool drivenOnGround =
        std::any_of(wheels_.begin(), wheels_.end(), [](const VehicleWheel& w) { return w.driven && w.grounded; });
    if (drivenOnGround) {
        float rpm = std::max(idleRpm, fromSpeed);
        // Pulling away the clutch slips: the engine revs up to its launch speed.
        if (gearbox_.gear() == 1 || gearbox_.gear() == -1)
            rpm = std::max(rpm, idleRpm + throttle * (launchRpm - idleRpm));
        // The 2% of headroom matters because the limiter in Drive starts cutting only above
        // maxRpm; a cap at maxRpm itself would never reach it.
        engineRpm = std::min(rpm, maxRpm * 1.02f);
        if (!reversing_) {
            const int before = gearbox_.gear();
            // Takes the rpm that follows from road speed, not engineRpm, because the launch revs
            // could pass shiftUpRpm and shift up a car that is barely moving.
            const bool shifted = gearbox_.Step(gearRatios, fromSpeed, shiftUpRpm, shiftDownRpm, shiftTime);
            if (shifted && gearbox_.gear() != before && onGearChange) onGearChange();
        }
    } else {
        // In the air the gear holds and the engine free-revs with the pedal.
        const float wanted = idleRpm + throttle * 0.9f * (maxRpm - idleRpm);
        const float rate = 8000.0f * dt;
        // The revs move by at most 8000 rpm per second, which is 160 in a step of 0.02 s.
        engineRpm += std::clamp(wanted - engineRpm, -rate, rate);
    }
}

void VehicleController::Drive(float dt) {
    const float throttle = reversing_ ? brake_ : gas_;
    const float braking = reversing_ ? gas_ : brake_;
    const float speed = currentSpeed;

    // The total torque at the driven wheels: 300 Nm at factor 1, ratio 3, final drive 4 and half
    // throttle gives 1800 Nm. engineTorque is tested on each step because the game may change it
    // while driving.
    float drive = usable(engineTorque, 0, 0) * TorqueCurve::Evaluate(torqueCurve, engineRpm) *
                  gearbox_.Ratio(gearRatios, reverseRatio) * finalDrive * throttle;
    if (gearbox_.shifting()) drive = 0;
    const float cap = reversing_ ? maxReverseSpeed : usable(maxSpeed, 0, 0);
    drive *= std::clamp((cap - speed) / 3.0f, 0.0f, 1.0f);  // fades out over the last 3 km/h
    // Full drive up to maxRpm, then a fade to nothing 150 rpm above it: with maxRpm 7000, an
    // engine at 7075 keeps half.
    drive *= std::clamp((maxRpm - engineRpm) / 150.0f + 1.0f, 0.0f, 1.0f);  // the rev limiter
    if (reversing_) drive = -drive;

    int drivenOnGround = 0;
    for (const VehicleWheel& w : wheels_) drivenOnGround += w.driven && w.grounded;
    // Driven wheels in the air take no share: 1800 Nm goes out as 450 each on four wheels and 900
    // each when only two touch.
    const float perWheel = drivenOnGround > 0 ? drive / static_cast<float>(drivenOnGround) : 0.0f;
    const float coast = throttle <= kPedalDeadZone && braking <= kPedalDeadZone ? coastBrakeTorque : 0.0f;

    for (VehicleWheel& w : wheels_) {
        WheelCollider* c = w.collider;
        if (!c || !c->isActiveAndEnabled()) continue;
        const float r = c->radius();
        // Braking keeps any wheel out of this branch, but the hand brake keeps out only the rear
        // ones, as it does not act on the front.
        if (!w.grounded && braking <= kPedalDeadZone && (w.front || handbrake_ <= kPedalDeadZone)) {
            // Off the ground a wheel keeps turning at road speed, so a landing does not brake.
            c->SetMotorTorque(RollingSyncTorque(*c, dt));
            c->SetBrakeTorque(0);
            continue;
        }
        // What the tyre can pass to the road without sliding, with a margin for cornering.
        const float gripTorque = w.load * w.grip * r * 0.9f;
        // A tyre past its peak slip has let go: ease off until it grips again.
        const bool slipping = std::fabs(w.slip) > w.peakSlip;
        float motor = w.driven && w.grounded ? perWheel : 0.0f;
        if (tractionControl && w.grounded) {
            // With a load of 4000 N, grip 1.2 and radius 0.35 the tyre takes about 1512 Nm, and
            // anything beyond that is cut off in either direction.
            motor = std::clamp(motor, -gripTorque, gripTorque);
            // Torque is reduced only when its sign is opposite to the slip's; with equal signs it
            // stays as it is.
            if (slipping && w.slip * motor < 0) motor *= 0.3f;
        }
        // Set on undriven wheels as well, which clears the torque that the airborne branch may
        // have left on them.
        c->SetMotorTorque(motor);

        // The rear brakes at 70%, since rear tyres that lock first let the tail step out: a
        // brakeTorque of 2000 gives 2000 in front and 1400 behind.
        float brakeNm = braking * brakeTorque * (w.front ? 1.0f : 0.7f);
        if (antiLockBrakes && w.grounded) {
            brakeNm = std::min(brakeNm, gripTorque);
            if (slipping) brakeNm *= 0.3f;
        }
        brakeNm = std::max(brakeNm, coast);
        // Comes after the anti-lock limit, so the hand brake can still lock the rear wheels. The
        // stronger of the two brakes counts, not their sum.
        if (!w.front && handbrake_ > kPedalDeadZone) brakeNm = std::max(brakeNm, handbrake_ * handbrakeTorque);
        c->SetBrakeTorque(brakeNm);
    }

    // The hand brake frees the tail so the car can be thrown into a drift.
    const bool hand = handbrake_ > kPedalDeadZone;
    // The friction curves are rewritten only when the hand brake goes on or off, not on each step.
    if (hand != handbrakeApplied_) {
        handbrakeApplied_ = hand;
        for (int i = RearLeft; i <= RearRight; ++i) {
            WheelCollider* c = wheels_[i].collider;
            if (!c) continue;
            WheelFrictionCurve side = c->sidewaysFriction();
            // Scaled from the stored stiffness and not the current one, so repeated pulls do not
            // wear the grip down.
            side.stiffness = wheels_[i].sideStiffness * (hand ? handbrakeGrip : 1.0f);
            c->SetSidewaysFriction(side);
        }
    }
}

float VehicleController::RollingSyncTorque(const WheelCollider& c, float dt) const {
    // The wheel's spin next step is (omega + T/I dt)(1 - k) with k its own damping share; pick
    // T so that this is the rolling speed.
    const float r = c.radius();
    // The inertia of a solid disc, half the mass times the radius squared: 20 kg at 0.35 gives
    // 1.225. The floor keeps the division below valid for a weightless wheel.
    const float inertia = std::max(1e-3f, 0.5f * c.wheelMass() * r * r);
    // Held below 1 because the torque formula divides by 1 - k.
    const float k = std::min(0.99f, c.wheelDampingRate() * dt / inertia);
    const float omega = c.rpm() * 2.0f * kPi / 60.0f;
    const float target = forwardSpeed_ / r;
    // With inertia 1.225, a step of 0.02 s and no damping, a wheel turning at 50 rad/s that should
    // turn at 57.1 gets about 437 Nm.
    const float torque = inertia / dt * (target / (1.0f - k) - omega);
    // A large mismatch is closed over several steps instead of with one huge torque.
    return std::clamp(torque, -2000.0f, 2000.0f);
}

void VehicleController::Steer(float dt) {
    // As far as the tyres can follow: the lock that turns the car at `steerGrip` g at this
    // speed, plus the tyres' own slip angle; full lock when slow.
    const float v = std::max(1.0f, currentSpeed / kKmh);
    const float gripLock = std::atan(wheelbase_ * 9.81f * steerGrip / (v * v)) / kDeg;
    // With wheelbase 2.7 and steerGrip 1, the grip lock is about 47 degrees at 5 m/s, so
    // maxSteerAngle usually decides; at 30 m/s it is about 1.7, and highSpeedSteerAngle makes up
    // most of the limit.
    const float limit = std::min(maxSteerAngle, gripLock + highSpeedSteerAngle);
    const float wanted = steer_ * limit;
    const float rate = steerSpeed * dt;
    // The wheels turn at a limited rate, so a steerSpeed of 120 moves them by at most 2.4 degrees
    // in a step of 0.02 s.
    steerAngle_ += std::clamp(wanted - steerAngle_, -rate, rate);
    for (int i = FrontLeft; i <= FrontRight; ++i)
        if (WheelCollider* c = wheels_[i].collider) c->SetSteerAngle(steerAngle_);
}

// The fade in Drive only limits the engine, so a slope or a shove could still carry the car past
// maxSpeed. Scaling the whole vector keeps its direction, and it limits falling speed as well.
void VehicleController::CapSpeed() {
    const float cap = usable(maxSpeed, 0, 0) / kKmh;
    Rigidbody& rb = *body();
    const Vec3 v = rb.velocity();
    const float s = glm::length(v);
    if (s > cap && s > 0) rb.SetVelocity(v * (cap / s));
}

bool VehicleController::isOverturned() const {
    const float tilt = glm::dot(transform().up(), Vec3(0, 1, 0));
    int grounded = 0;
    for (int i = 0; i < WheelCount; ++i) grounded += isGrounded(static_cast<Wheel>(i));
    // Both conditions must hold, so a car on a steep bank with two wheels down is not overturned.
    // With overturnAngle 60 the roof direction has to drop below a vertical part of 0.5.
    return tilt < std::cos(overturnAngle * kDeg) && grounded < 2;
}

void VehicleController::TrackOverturn(float dt) {
    if (isOverturned()) overturnedTime += dt;
    else overturnedTime = 0;
    // A delay of 0 turns the automatic reset off. A car still sliding on its roof keeps counting
    // but is put upright only once it is slower than resetSpeed.
    if (autoResetDelay > 0 && overturnedTime >= autoResetDelay && currentSpeed < resetSpeed) ResetUprightNow();
}

void VehicleController::ResetIfOverturned() {
    const Rigidbody* rb = body();
    // The speed is taken from the body here because this method can be called from outside, when
    // currentSpeed still holds the value of the last fixed step.
    const float speed = rb ? glm::length(rb->velocity()) * kKmh : 0.0f;
    if (isOverturned() && speed < resetSpeed) ResetUprightNow();
}

void VehicleController::ResetUprightNow() { Upright(Vec3(0, 3, 0)); }

// The offset follows the world axes, whatever way the car is heading.
void VehicleController::ResetUprightShifted() { Upright(Vec3(5, 5, 5)); }

void VehicleController::Upright(const Vec3& offset) {
    Transform& t = transform();
    // The heading is the nose on the ground plane; a car standing on its nose or tail uses
    // where its roof faces instead.
    Vec3 f = t.forward();
    f.y = 0;
    if (glm::length(f) < 0.1f) {
        const Vec3 u = t.up();
        // With the nose straight down the roof faces the way the car was heading; with the nose up
        // it faces the opposite way, so the sign flips.
        f = Vec3(u.x, 0, u.z) * (t.forward().y < 0 ? 1.0f : -1.0f);
    }
    // The yaw is measured from the z axis, so a nose along x gives 90 degrees. When no direction
    // is left on the ground plane, the yaw is 0.
    const float yaw = glm::length(f) > 1e-6f ? std::atan2(f.x, f.z) : 0.0f;
    t.SetPositionAndRotation(t.position() + offset, glm::angleAxis(yaw, Vec3(0, 1, 0)));
    if (Rigidbody* rb = body()) {
        // Without this the car would carry its tumble into the new pose.
        rb->SetVelocity(Vec3(0));
        rb->SetAngularVelocity(Vec3(0));
    }
    // Cleared so that the automatic reset does not fire again on the next step.
    overturnedTime = 0;
    steerAngle_ = 0;
}

// ---- per frame ----

void VehicleController::Update() {
    AudioSource* a = audioRef_.get();
    if (!a) return;
    const float t = std::clamp((engineRpm - idleRpm) / std::max(1.0f, maxRpm - idleRpm), 0.0f, 1.0f);
    // With idle 1000 and maximum 7000, 4000 rpm is halfway, so pitches of 0.8 and 2 give 1.4.
    const float wanted = minEnginePitch + (maxEnginePitch - minEnginePitch) * t;
    // Closes a share of the gap each frame, about a fifth at 60 frames per second; the limit of 1
    // keeps a long frame from overshooting.
    enginePitch_ += (wanted - enginePitch_) * std::min(1.0f, 12.0f * Time::deltaTime());
    a->SetPitch(enginePitch_);
}

void VehicleController::LateUpdate() {
    // Wheel meshes follow the suspension and spin.
    const size_t n = std::min<size_t>(wheelModels.size(), WheelCount);
    for (size_t i = 0; i < n; ++i) {
        Transform* model = wheelModels[i].get();
        const WheelCollider* c = wheel(static_cast<Wheel>(i));
        if (!model || !c) continue;
        Vec3 p;
        Quat q;
        c->GetWorldPose(p, q);
        model->SetPositionAndRotation(p, q);
    }
}

ST_COMPONENT(VehicleController) {
    t.Field("frontLeftWheel", &VehicleController::frontLeftWheel);
    t.Field("frontRightWheel", &VehicleController::frontRightWheel);
    t.Field("rearLeftWheel", &VehicleController::rearLeftWheel);
    t.Field("rearRightWheel", &VehicleController::rearRightWheel);
    t.Field("wheelModels", &VehicleController::wheelModels);
    t.Field("isPlayerVehicle", &VehicleController::isPlayerVehicle);
    t.Field("engineTorque", &VehicleController::engineTorque);
    t.Field("torqueCurve", &VehicleController::torqueCurve);
    t.Field("idleRpm", &VehicleController::idleRpm);
    t.Field("maxRpm", &VehicleController::maxRpm);
    t.Field("launchRpm", &VehicleController::launchRpm);
    t.Field("gearRatios", &VehicleController::gearRatios);
    t.Field("reverseRatio", &VehicleController::reverseRatio);
    t.Field("finalDrive", &VehicleController::finalDrive);
    t.Field("shiftUpRpm", &VehicleController::shiftUpRpm);
    t.Field("shiftDownRpm", &VehicleController::shiftDownRpm);
    t.Field("shiftTime", &VehicleController::shiftTime);
    t.Field("driveType", &VehicleController::driveType);
    t.Field("maxSpeed", &VehicleController::maxSpeed);
    t.Field("maxReverseSpeed", &VehicleController::maxReverseSpeed);
    t.Field("autoReverse", &VehicleController::autoReverse);
    t.Field("maxSteerAngle", &VehicleController::maxSteerAngle);
    t.Field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle);
    t.Field("steerGrip", &VehicleController::steerGrip);
    t.Field("steerSpeed", &VehicleController::steerSpeed);
    t.Field("brakeTorque", &VehicleController::brakeTorque);
    t.Field("handbrakeTorque", &VehicleController::handbrakeTorque);
    t.Field("handbrakeGrip", &VehicleController::handbrakeGrip);
    t.Field("coastBrakeTorque", &VehicleController::coastBrakeTorque);
    t.Field("antiLockBrakes", &VehicleController::antiLockBrakes);
    t.Field("tractionControl", &VehicleController::tractionControl);
    t.Field("antiRoll", &VehicleController::antiRoll);
    t.Field("downforce", &VehicleController::downforce);
    t.Field("maxSlideAngle", &VehicleController::maxSlideAngle);
    t.Field("maxDriftAngle", &VehicleController::maxDriftAngle);
    t.Field("driftRecovery", &VehicleController::driftRecovery);
    t.Field("airStability", &VehicleController::airStability);
    t.Field("airDamping", &VehicleController::airDamping);
    t.Field("airYawDamping", &VehicleController::airYawDamping);
    t.Field("overturnAngle", &VehicleController::overturnAngle);
    t.Field("resetSpeed", &VehicleController::resetSpeed);
    t.Field("autoResetDelay", &VehicleController::autoResetDelay);
    t.Field("minEnginePitch", &VehicleController::minEnginePitch);
    t.Field("maxEnginePitch", &VehicleController::maxEnginePitch);
    // The inputs go through accessors because they are more than plain numbers: ReadInputs asks
    // each one when it was last written, to tell the game's writes from its own feed.
    t.Property("gasInput", &VehicleController::gasValue, &VehicleController::SetGas);
    t.Property("brakeInput", &VehicleController::brakeValue, &VehicleController::SetBrake);
    t.Property("steerInput", &VehicleController::steerValue, &VehicleController::SetSteer);
    t.Property("handbrakeInput", &VehicleController::handbrakeValue, &VehicleController::SetHandbrake);
    // Measured afresh on each fixed step, so a value written from outside does not last.
    t.Field("currentSpeed", &VehicleController::currentSpeed);
    t.Property("gear", &VehicleController::gearValue, &VehicleController::SetGearValue);
    t.Field("engineRpm", &VehicleController::engineRpm);
    t.Field("direction", &VehicleController::direction);
    t.Field("nitro", &VehicleController::nitro);
    t.Field("overturnedTime", &VehicleController::overturnedTime);
    t.Field("groundedWheels", &VehicleController::groundedWheels);
    t.Method("ResetIfOverturned", &VehicleController::ResetIfOverturned);
    t.Method("ResetUprightNow", &VehicleController::ResetUprightNow);
    t.Method("ResetUprightShifted", &VehicleController::ResetUprightShifted);
}

}  // namespace st
