/*
 * Turns wheel contacts and body velocity into smoke, skid marks, dust and landing effects in the
 * physics step. FixedUpdate goes through the wheels one by one, then uses the grounded count to
 * choose between adding air time and judging a touchdown, which it hands to Landed. Particle
 * fractions are carried between calls in two members shared by the wheels. LateUpdate only tells
 * the camera found through CarManager whether to show the boost view. An unset emitter, mark
 * renderer or camera just drops its effect.
 */
#include "vehicle/CarEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelHit.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/ChaseCamera.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(CarEffects) {
    t.Field("car", &CarEffects::car);
    t.Field("tyreSmoke", &CarEffects::tyreSmoke);
    t.Field("dust", &CarEffects::dust);
    t.Field("sparks", &CarEffects::sparks);
    t.Field("skidMarks", &CarEffects::skidMarks);
    t.Field("skidSlip", &CarEffects::skidSlip);
    t.Field("spinSlip", &CarEffects::spinSlip);
    t.Field("smokePerSecond", &CarEffects::smokePerSecond);
    t.Field("dustSpeed", &CarEffects::dustSpeed);
    t.Field("dustPerSecond", &CarEffects::dustPerSecond);
    t.Field("minAirTime", &CarEffects::minAirTime);
    t.Field("hardLanding", &CarEffects::hardLanding);
    t.Field("fullShakeLanding", &CarEffects::fullShakeLanding);
    t.Field("dustyGrounds", &CarEffects::dustyGrounds);
    t.Field("hardLandings", &CarEffects::hardLandings);
    t.Field("lastLandingSpeed", &CarEffects::lastLandingSpeed);
    t.Field("slidingWheels", &CarEffects::slidingWheels);
}

namespace {
// Puts a world-space emitter at `at` and lets `n` particles go from there.
void EmitAt(ParticleSystem* ps, const Vec3& at, int n) {
    if (!ps || n <= 0) return;
    ps->transform().SetPosition(at);
    ps->Emit(n);
}

// Turns a fractional particle rate into whole particles and keeps the remainder. At 36 per second
// and a 0.02 s step a call adds 0.72: the first returns 0, the second reaches 1.44, returns 1 and
// leaves 0.44.
int Take(float& carry, float amount) {
    carry += amount;
    const int n = static_cast<int>(carry);
    carry -= static_cast<float>(n);
    return n;
}

ChaseCamera* PlayerCamera() {
    CarManager* cm = CarManager::instance.get();
    return cm ? cm->mainCamera.get() : nullptr;
}
}  // namespace

void CarEffects::Awake() {
    if (!car.get()) car = gameObject().GetComponent<VehicleController>();
}

bool CarEffects::Dusty(const WheelHit& hit) const {
    if (!hit.collider) return false;
    const MeshRenderer* mr = hit.collider->gameObject().GetComponent<MeshRenderer>();
    const MaterialPtr& m = mr ? mr->drawnMaterial() : nullptr;
    if (!m) return false;
    // Prefix match, so "Grass" also accepts "Grass_02"; an empty entry is skipped because it would
    // match every material.
    for (const std::string& g : dustyGrounds)
        if (!g.empty() && m->name.compare(0, g.size(), g) == 0) return true;
    return false;
}

void CarEffects::FixedUpdate() {
    VehicleController* vc = car.get();
    Rigidbody* body = vc ? vc->body() : nullptr;
    if (!body) return;
    const float dt = Time::fixedDeltaTime();
    const Vec3 vel = body->velocity();
    const float speed = glm::length(vel);
    SkidMarks* marks = skidMarks.get();
    int grounded = 0, sliding = 0;
    Vec3 contact(0);
    for (int i = 0; i < VehicleController::WheelCount; ++i) {
        WheelCollider* w = vc->wheel(static_cast<VehicleController::Wheel>(i));
        WheelHit hit;
        if (!w || !w->GetGroundHit(hit)) {
            if (marks) marks->Break(i);
            continue;
        }
        ++grounded;
        contact += hit.point;
        const bool slides = speed > 1.5f && (std::fabs(hit.sidewaysSlip) > skidSlip || std::fabs(hit.forwardSlip) > spinSlip);
        if (slides) {
            ++sliding;
            if (marks) marks->Add(i, hit.point, hit.normal);
            EmitAt(tyreSmoke.get(), hit.point + hit.normal * 0.15f, Take(smokeCarry_, smokePerSecond * dt));
        } else if (marks) {
            marks->Break(i);
        }
        // Dust needs no sliding. Its rate grows up to four times `dustSpeed`: with the defaults,
        // 12 m/s gives 11 a second per wheel and 24 m/s the full 22.
        if (speed > dustSpeed && Dusty(hit))
            EmitAt(dust.get(), hit.point + hit.normal * 0.1f,
                   Take(dustCarry_, dustPerSecond * dt * std::min(speed / (dustSpeed * 4), 1.0f)));
    }
    slidingWheels = sliding;
    if (grounded == 0) {
        air_ += dt;
        // Overwritten on each airborne step, so a landing is judged by the last speed before
        // contact; on the touchdown step the impact may already have reduced the velocity.
        fall_ = std::max(0.0f, -vel.y);
        return;
    }
    if (air_ >= minAirTime && fall_ >= hardLanding) Landed(fall_, contact / static_cast<float>(grounded));
    air_ = 0;
    fall_ = 0;
}

void CarEffects::Landed(float fall, const Vec3& at) {
    ++hardLandings;
    lastLandingSpeed = fall;
    // Keeps the divisor at about 0.1 or more even if the two thresholds are equal or reversed.
    // With the defaults a fall of 10.75 gives t = 0.5: 32 sparks, 11 dust particles and a shake of
    // 0.675.
    const float full = std::max(fullShakeLanding, hardLanding + 0.1f);
    const float t = std::clamp((fall - hardLanding) / (full - hardLanding), 0.0f, 1.0f);
    EmitAt(sparks.get(), at + Vec3(0, 0.1f, 0), 14 + static_cast<int>(36 * t));
    EmitAt(dust.get(), at + Vec3(0, 0.1f, 0), 6 + static_cast<int>(10 * t));
    if (ChaseCamera* cam = PlayerCamera()) cam->Shake(0.35f + 0.65f * t);
}

void CarEffects::LateUpdate() {
    // The view widens while nitro burns.
    if (ChaseCamera* cam = PlayerCamera()) {
        const CarManager* cm = CarManager::instance.get();
        cam->SetBoost(cm && cm->isNitro && cm->activePlayerVehicle.get() == car.get());
    }
}

}  // namespace st
