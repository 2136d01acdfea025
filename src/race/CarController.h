#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/motion/SplineFollower.h"
#include "platform/motion/VirtualCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "race/CarDriveType.h"
#include "race/WheelEffects.h"

namespace st {

// Drives a car of the swipe-steered spline race (the player's and the AI cars). The car rolls
// on four wheels, but its path is held by the spline follower on it: the body's speed sets the
// follower's speed, and steering builds a yaw offset from the track's direction, which in turn
// drifts the car sideways within its lane band. Also: road contact and the world's gravity,
// the race camera's shake and aim on the player's car, and skid smoke and trails.
class CarController : public Component {
public:
    static constexpr float kMphPerMetrePerSecond = 2.23693629f;
    static constexpr float kKphPerMetrePerSecond = 3.6f;
    static inline int NoOfGears = 5;

    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    std::vector<Ref<WheelCollider>> m_WheelColliders = std::vector<Ref<WheelCollider>>(4);
    std::vector<Ref<GameObject>> m_WheelMeshes = std::vector<Ref<GameObject>>(4);
    std::vector<Ref<WheelEffects>> m_WheelEffects = std::vector<Ref<WheelEffects>>(2);
    Vec3 m_CentreOfMassOffset{0};
    float m_MaximumSteerAngle = 25;
    float m_SteerHelper = 0.6f;
    float m_TractionControl = 0.5f;
    float m_FullTorqueOverAllWheels = 1500;
    float m_ReverseTorque = 150;
    float m_MaxHandbrakeTorque = 0;
    float m_Downforce = 100;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 200;
    float m_RevRangeBoundary = 1;
    float m_SlipLimit = 0.5f;
    float m_BrakeTorque = 20000;

    Ref<SplineFollower> spline;
    bool _grounded = false;
    float OffsetX = 0;
    float OffsetXStart = 0;
    float OffsetXLimit = 2.5f;
    float OffsetXVar = 1;
    float OffsetRotationY = 0;
    float MaxRotationY = 12;
    float OffsetRotationVar = 8;
    float m_handbrake = 0;
    NoiseChannel* transposer = nullptr;
    Ref<VirtualCamera> camera;
    float contactoffset = 0.05f;
    float steeramount = 0;
    float MinSwipeDist = 0.1f;

    float CurrentSpeed() const;
    float CurrentSteerAngle() const { return m_SteerAngle; }
    float Revs() const { return revs_; }
    float AccelInput() const { return accelInput_; }
    float BrakeInput() const { return brakeInput_; }
    float MaxSpeed() const { return m_Topspeed; }
    int gear() const { return m_GearNum; }
    float currentTorque() const { return m_CurrentTorque; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void Move(float steering, float accel, float footbrake, bool handbrake);
    void MoveAI(float steering, float accel, float footbrake, bool handbrake);
    void DefaultSteering();
    void RestartLevel();
    bool AnySkidSoundPlaying() const;

    static float CurveFactor(float factor) { return 1 - (1 - factor) * (1 - factor); }
    static float ULerp(float from, float to, float value) { return (1.0f - value) * from + value * to; }

    // Field-table access to the live values.
    float currentSpeedField() const { return CurrentSpeed(); }
    float revsField() const { return revs_; }
    float accelField() const { return accelInput_; }
    float brakeField() const { return brakeInput_; }
    float steerField() const { return m_SteerAngle; }
    int gearField() const { return m_GearNum; }
    void setReadOnly(float) {}
    void setReadOnlyInt(int) {}

private:
    void PlaceWheelMeshes();
    void BuildUp(bool right, float step, float towardAim);
    void Drift();
    void HoldLevelInAir();
    void ApplyFollowerOffsets();
    void SetInputs(float accel, float footbrake, bool handbrake, float steer);
    void SteerHelper();
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void CalculateGearFactor();
    void CalculateRevs();
    void GearChanging();
    void CheckForWheelSpin();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    void Finish();

    float m_SteerAngle = 0;
    int m_GearNum = 0;
    float m_GearFactor = 0;
    float m_OldRotation = 0;
    float m_CurrentTorque = 0;
    Ref<Rigidbody> m_Rigidbody;
    float brakeInput_ = 0;
    float revs_ = 0;
    float accelInput_ = 0;
    int streetContacts_ = 0;
};

}  // namespace st
