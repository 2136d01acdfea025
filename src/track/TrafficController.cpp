/*
 * Drives a car along a list of nodes by moving its transform directly. Update moves it and then
 * applies the race flags, while FixedUpdate casts the sensor rays; the two meet in ApplyBrakes,
 * which Sensors sets or clears and Move obeys. carSpeed is the speed aimed for and currentSpeed
 * the one in use, so code that wants a change at once writes both.
 */
#include "track/TrafficController.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

ST_COMPONENT(TrafficController) {
    t.Field("layer", &TrafficController::layer);
    t.Field("path", &TrafficController::path);
    t.Field("PathGroup", &TrafficController::PathGroup);
    t.Field("ApplyBrakes", &TrafficController::ApplyBrakes);
    t.Field("currentPathObject", &TrafficController::currentPathObject);
    t.Field("RestartingPoint", &TrafficController::RestartingPoint);
    t.Field("carSpeed", &TrafficController::carSpeed);
    t.Field("currentSpeed", &TrafficController::currentSpeed);
    t.Field("damping", &TrafficController::damping);
    t.Field("SensorLength", &TrafficController::SensorLength);
    t.Field("LeftAndRightSensorAnglesss", &TrafficController::LeftAndRightSensorAnglesss);
    t.Field("sensorOrigin", &TrafficController::sensorOrigin);
    t.Field("Raycast1Direction", &TrafficController::Raycast1Direction);
    t.Field("Raycast2Direction", &TrafficController::Raycast2Direction);
    t.Field("Raycast3Direction", &TrafficController::Raycast3Direction);
    t.Field("brakeLights", &TrafficController::brakeLights);
    t.Field("useBrakeLights", &TrafficController::useBrakeLights);
    t.Field("Colliding", &TrafficController::Colliding);
    t.Field("DistanceFromWaypoint", &TrafficController::DistanceFromWaypoint);
    t.Field("LeftRaycastPosition", &TrafficController::LeftRaycastPosition);
    t.Field("RightRaycastPosition", &TrafficController::RightRaycastPosition);
    t.Method("speedslowai", &TrafficController::speedslowai);
    t.Method("speedupai", &TrafficController::speedupai);
    t.Method("StartMoving", &TrafficController::StartMoving);
}

namespace {
// Depth first, each parent before its own children, so the order in the hierarchy is the driving
// order. The group node itself is left out.
void collect(Transform& t, std::vector<Ref<Transform>>& out) {
    for (size_t i = 0; i < t.childCount(); ++i) {
        Transform* c = t.GetChild(i);
        out.push_back(c);
        collect(*c, out);
    }
}

// Builds a rotation from right, up and forward axes. The direction must not be zero, as
// normalizing it would give NaN.
Quat lookRotation(Vec3 f) {
    f = glm::normalize(f);
    Vec3 r = glm::cross(Vec3(0, 1, 0), f);
    // A direction straight up or down is parallel to the Y axis and gives a zero cross product, so
    // the Z axis stands in for it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

bool tagged(const RaycastHit& hit, std::string_view tag) {
    return hit.collider && hit.collider->CompareTag(tag);
}
}  // namespace

void TrafficController::Start() {
    // Whatever the path field held before is dropped; without a PathGroup the path stays empty and
    // Move does nothing.
    path.clear();
    if (Transform* group = PathGroup.get()) collect(*group, path);
}

void TrafficController::Update() {
    Move();
    if (PrefStore::GetInt(keys::StopRace, keys::RaceFlagDefault) == 1) {
        ApplyBrakes = true;
        // carSpeed goes to zero too, so the car stays still even if Sensors releases the brakes
        // before the next Move.
        carSpeed = currentSpeed = 0;
        Log::Info("Stop Race....");
    }
    // Tested after the stop flag, so start wins when both are 1.
    if (PrefStore::GetInt(keys::StartRace, keys::RaceFlagDefault) == 1) {
        ApplyBrakes = false;
        carSpeed = currentSpeed = 20;
        Log::Info("Start Race....");
    }
}

void TrafficController::Move() {
    if (path.empty()) return;
    const float dt = Time::deltaTime();
    // Gives null for an index outside the path as well as for a node that no longer exists.
    auto waypoint = [&](int i) -> Transform* {
        return i >= 0 && i < static_cast<int>(path.size()) ? path[static_cast<size_t>(i)].get() : nullptr;
    };
    Transform* target = waypoint(currentPathObject);
    if (target && glm::distance(transform().position(), target->position()) <= DistanceFromWaypoint) {
        ++currentPathObject;
        // With 4 nodes, reaching node 3 makes the index 4, which ends the lap.
        if (currentPathObject >= static_cast<int>(path.size())) {
            // A lap is done: back to the start of the path, heading for the restarting point.
            if (Transform* first = waypoint(0)) transform().SetPosition(first->position());
            currentPathObject = RestartingPoint;
        }
        target = waypoint(currentPathObject);
    }
    if (!ApplyBrakes) {
        // Closes part of the gap each frame: with dt 0.02 and SensorLength 6 the share is 0.008,
        // so 15 heading for 25.2 becomes about 15.08. The clamp keeps a long frame from
        // overshooting.
        currentSpeed = glm::mix(currentSpeed, carSpeed, std::clamp(dt * SensorLength / 15, 0.0f, 1.0f));
        SetBrakeLights(false);
    } else {
        if (useBrakeLights) SetBrakeLights(true);
        // Braking stops the car at once; after release it eases up again from zero.
        currentSpeed = 0;
    }
    if (!target) return;  // a restarting point outside the path: a scene fault, the car waits
    const Vec3 here = transform().position();
    const Vec3 to = target->position() - here;
    const float dist = glm::length(to);
    const float step = currentSpeed * dt;
    // Lands exactly on the target when the step would reach or pass it, and avoids dividing by a
    // near-zero distance. Otherwise a speed of 15 over 0.02 s is a step of 0.3, or 0.05 of a 6 m
    // gap.
    transform().SetPosition(dist <= step || dist < 1e-6f ? target->position() : here + to * (step / dist));
    // Skipped when almost on the target, where the direction is too short to normalize.
    if (dist > 1e-4f) transform().SetRotation(glm::slerp(transform().rotation(), lookRotation(to), std::clamp(dt * damping, 0.0f, 1.0f)));
}

void TrafficController::FixedUpdate() { Sensors(); }

void TrafficController::Sensors() {
    Raycast1Direction = transform().forward();
    if (LeftRaycastPosition) {
        Raycast2Direction = LeftRaycastPosition->forward();
        Raycast2Direction.x += LeftAndRightSensorAnglesss;
    }
    if (RightRaycastPosition) {
        Raycast3Direction = RightRaycastPosition->forward();
        Raycast3Direction.x -= LeftAndRightSensorAnglesss;
    }
    RaycastHit hit;
    auto cast = [&](const Vec3& from, const Vec3& dir) {
        return Physics::Raycast(from + sensorOrigin, dir, hit, SensorLength, layer, QueryTriggerInteraction::Ignore);
    };
    bool any = cast(transform().position(), Raycast1Direction);
    // Each side ray is cast only if the earlier ones found nothing, so hit belongs to the ray that
    // struck.
    if (!any && LeftRaycastPosition) any = cast(LeftRaycastPosition->position(), Raycast2Direction);
    if (!any && RightRaycastPosition) any = cast(RightRaycastPosition->position(), Raycast3Direction);
    if (any) {
        if (tagged(hit, "traffic") || tagged(hit, "Player")) ApplyBrakes = true;
    } else if (!Colliding) {
        ApplyBrakes = false;
    }
}

void TrafficController::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("slowspeed")) return;
    Log::Info("speed is slowing down");
    // With the target speed at 0, the car stands still although its brakes are off, until
    // something sets carSpeed again.
    carSpeed = currentSpeed = 0;
    ApplyBrakes = false;
}

void TrafficController::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("slowspeed")) return;
    Log::Info("speed is increaseing up");
    ApplyBrakes = false;
    carSpeed = currentSpeed = 20;
}

void TrafficController::speedslowai() { carSpeed = currentSpeed = 15; }
void TrafficController::speedupai() { carSpeed = currentSpeed = 30; }

void TrafficController::StartMoving() {
    // While Colliding is set it schedules itself again with a delay of 3, and releases the brakes
    // on the first call that finds it clear.
    if (Colliding)
        Invoke("StartMoving", 3);
    else
        ApplyBrakes = false;
}

void TrafficController::SetBrakeLights(bool on) {
    for (auto& light : brakeLights) SetActive(light, on);
}

}  // namespace st
