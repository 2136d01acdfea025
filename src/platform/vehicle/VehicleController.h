#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/DriveType.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/VehicleAssists.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleWheel.h"

namespace st {

class AudioSource;
class Rigidbody;
class WheelCollider;

// The player's car: engine, automatic gearbox, brakes, steering and the driving aids of an
// arcade stunt car, on the Rigidbody of its object and four WheelCollider children.
//
// Every fixed step, before the physics step: the inputs are taken (from the game's writes,
// else from the driving buttons), then the gearbox, wheel torques, brakes and steering are
// set and the stabilising forces added. Speeds are km/h; torques N·m per wheel unless said.
class VehicleController : public Component {
public:
    enum Wheel { FrontLeft, FrontRight, RearLeft, RearRight, WheelCount };

    // ---- wiring (scene) ----
    Ref<WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    std::vector<Ref<Transform>> wheelModels;  // meshes placed on the wheels: FL, FR, RL, RR
    bool isPlayerVehicle = true;               // enabling it makes it the registry's active car

    // ---- engine and gearbox ----
    float engineTorque = 420;  // peak torque of the engine; the curve scales it
    std::vector<Vec2> torqueCurve{{1000, 0.7f}, {2500, 0.88f}, {4000, 1.0f}, {5500, 0.97f}, {7000, 0.8f}};
    float idleRpm = 900;
    float maxRpm = 7000;
    float launchRpm = 3200;  // the clutch lets the engine rev this far when pulling away
    std::vector<float> gearRatios{3.1f, 2.15f, 1.6f, 1.25f, 1.0f, 0.82f};
    float reverseRatio = 3.3f;
    float finalDrive = 3.4f;
    float shiftUpRpm = 6300;
    float shiftDownRpm = 3000;
    float shiftTime = 0.1f;  // seconds without drive during a gear change
    DriveType driveType = DriveType::AllWheels;
    float maxSpeed = 440;        // km/h; nothing drives the car faster
    float maxReverseSpeed = 45;  // km/h
    bool autoReverse = true;     // holding the brake at a standstill reverses (while canReverse allows)
    // kg; above 0 the body's mass is held at this whatever the editor gave it (the game sets it
    // for modes that run a heavier car).
    float massOverride = 0;

    // ---- steering ----
    // Steering narrows with speed to what the tyres can follow: the lock that corners at
    // steerGrip g, plus highSpeedSteerAngle for the tyres' slip (all that is left when fast).
    float maxSteerAngle = 34;         // degrees, full lock when slow
    float highSpeedSteerAngle = 5;    // degrees
    float steerGrip = 1.0f;           // g
    float steerSpeed = 240;           // degrees per second the front wheels turn

    // ---- brakes and aids ----
    float brakeTorque = 1800;
    float handbrakeTorque = 5000;      // rear wheels
    float handbrakeGrip = 0.45f;       // rear sideways grip while the hand brake is held (drifts)
    float coastBrakeTorque = 40;       // engine braking and rolling resistance with no pedal
    bool antiLockBrakes = true;        // brakes stop short of locking a wheel
    bool tractionControl = true;       // drive stops short of spinning a wheel
    float antiRoll = 9000;             // N per metre of compression difference across an axle
    float downforce = 2.5f;            // N per (m/s)² while on the ground
    float maxSlideAngle = 12;          // degrees between nose and path a slide is held to
    float maxDriftAngle = 35;          // the same once the hand brake has started a drift
    float driftRecovery = 20;          // 1/s², how hard the nose is brought back past it
    float airStability = 12;           // 1/s², pull toward level in the air
    float airDamping = 5;              // 1/s, damps pitch and roll spin in the air
    float airYawDamping = 3;           // 1/s, damps the spin a steered take-off carries into the air

    // ---- overturning ----
    float overturnAngle = 60;    // degrees of tilt, off its wheels, that count as overturned
    float resetSpeed = 5;        // km/h below which an overturned car may be righted
    float autoResetDelay = 0;    // seconds overturned before righting itself; 0 never

    // ---- engine sound (the AudioSource on this object) ----
    float minEnginePitch = 0.8f;
    float maxEnginePitch = 1.9f;

    // ---- live values ----
    VehicleInput gasInput;        // 0..1
    VehicleInput brakeInput;      // 0..1
    VehicleInput steerInput;      // -1 full left .. +1 full right
    VehicleInput handbrakeInput;  // 0..1
    float currentSpeed = 0;       // km/h, of the body, every fixed step
    float engineRpm = 0;
    int direction = 1;            // -1 while driving backwards in reverse
    float nitro = 0;              // reserve for the game (pickups add to it); nothing here uses it
    float overturnedTime = 0;     // seconds overturned; restarted by the upright resets
    int groundedWheels = 0;

    // ---- hooks ----
    // Called once per gear change (reverse included).
    std::function<void()> onGearChange;
    // Read every step while autoReverse is on: reversing only while it returns true. Unset
    // means always allowed.
    static std::function<bool()> canReverse;

    // ---- operations ----
    int gear() const { return gearbox_.gear(); }
    Rigidbody* body() const;
    WheelCollider* wheel(Wheel w) const;
    bool isGrounded(Wheel w) const;
    bool isOverturned() const;
    bool isReversing() const { return reversing_; }
    // Rights the car (ResetUprightNow) only when it is overturned and nearly stopped.
    void ResetIfOverturned();
    // Upright with only its heading kept, 3 units higher, at rest; restarts the overturn timer.
    void ResetUprightNow();
    // The same, moved by +5 on each world axis instead of lifted.
    void ResetUprightShifted();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const Collision&) override { touching_ = true; }
    void OnCollisionStay(const Collision&) override { touching_ = true; }

    std::string Where() const;

    // Accessors behind the registered fields (a write through them counts as the game's).
    float gasValue() const { return gasInput; }
    void SetGas(float v) { gasInput = v; }
    float brakeValue() const { return brakeInput; }
    void SetBrake(float v) { brakeInput = v; }
    float steerValue() const { return steerInput; }
    void SetSteer(float v) { steerInput = v; }
    float handbrakeValue() const { return handbrakeInput; }
    void SetHandbrake(float v) { handbrakeInput = v; }
    int gearValue() const { return gearbox_.gear(); }
    void SetGearValue(int g) { SetGear(g); }

private:
    void FindWheels();
    void CheckSettings();
    void ReadInputs();
    void Measure();
    void ApplyMassOverride();
    void ChooseGear(float dt);
    void Drive(float dt);
    void Steer(float dt);
    void CapSpeed();
    void TrackOverturn(float dt);
    void Upright(const Vec3& offset);
    void SetGear(int gear);
    float EngineRpmFromSpeed() const;
    float RollingSyncTorque(const WheelCollider& c, float dt) const;

    mutable Ref<Rigidbody> body_;
    Gearbox gearbox_;
    std::array<VehicleWheel, WheelCount> wheels_{};
    VehicleAssists assists_;
    Ref<AudioSource> audioRef_;
    float gas_ = 0, brake_ = 0, steer_ = 0, handbrake_ = 0;  // clamped for this step
    float forwardSpeed_ = 0;  // m/s along the car, signed
    float steerAngle_ = 0;
    float wheelRadius_ = 0.35f;
    float wheelbase_ = 2.6f;
    float enginePitch_ = 1;
    bool reversing_ = false;
    bool handbrakeApplied_ = false;
    bool touching_ = false;  // the body touched something in the last physics step
    bool wheelsChecked_ = false;
};

}  // namespace st
