#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkidMarks.h"
#include "platform/vehicle/VehicleController.h"

namespace st {

struct WheelHit;

// What the player's car throws up as it drives: tyre smoke and skid marks from sliding wheels,
// dust behind wheels on loose ground, sparks and a camera jolt on a hard landing, and the wider
// view while nitro burns. Works from the car's physics step, so the same run looks the same.
class CarEffects : public Component {
public:
    Ref<VehicleController> car;  // unset: the one on this object
    Ref<ParticleSystem> tyreSmoke;
    Ref<ParticleSystem> dust;
    Ref<ParticleSystem> sparks;
    Ref<SkidMarks> skidMarks;
    float skidSlip = 0.28f;       // sideways slip (sideways over rolling speed) that leaves a mark
    float spinSlip = 0.5f;        // forward slip (spinning or locked) that does
    float smokePerSecond = 36;    // per sliding wheel
    float dustSpeed = 6;          // m/s above which loose ground gives dust
    float dustPerSecond = 22;     // per wheel at full speed
    float minAirTime = 0.3f;      // seconds off the ground before a landing counts
    float hardLanding = 5.5f;     // m/s of fall that makes sparks and shakes the camera
    float fullShakeLanding = 16;  // m/s of fall that shakes it fully
    // Ground materials that throw up dust (name starts with one of these).
    std::vector<std::string> dustyGrounds{"Grass", "Sand", "Dirt", "Gravel", "Moon", "Desert", "Snow", "Rock", "Mud"};

    // Live, for tests and the state dump.
    int hardLandings = 0;
    float lastLandingSpeed = 0;  // m/s of the last hard landing's fall
    int slidingWheels = 0;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool Dusty(const WheelHit& hit) const;
    void Landed(float fall, const Vec3& at);

    float air_ = 0;       // seconds with no wheel on the ground
    float fall_ = 0;      // m/s downward in the last step in the air
    float smokeCarry_ = 0, dustCarry_ = 0;
};

}  // namespace st
