/*
 * Builds a straight physics track and drivable cars in code, so that race tests need no scene
 * file. BuildTrack lays the road, the trigger and the spline and keeps the last two in fields;
 * MakeCar reads the spline field, so the track has to be built first if a car is to start at its
 * projected place on it.
 */
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/motion/Spline.h"
#include "platform/motion/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "race/CarController.h"
#include "support/TestWorld.h"

namespace st::test {

// A straight track along +z with a road, a "Street" trigger over it and its spline, and cars
// made the way the race scene makes them.
class RaceWorld : public TestWorld {
protected:
    void BuildTrack(float length = 400) {
        GameObject* road = Make("Road");
        // The box is 1 high and centred at y = -0.5, which puts the road surface at y = 0. With
        // the default length the centre is z = 180, so the road runs from -20 to 380, as the
        // spline does.
        road->transform().SetPosition(Vec3(0, -0.5f, length / 2 - 20));
        road->AddComponent<BoxCollider>()->SetSize(Vec3(30, 1, length));
        street = Make("Street");
        street->tag = "Street";
        street->transform().SetPosition(Vec3(0, 0.75f, length / 2 - 20));
        auto* trig = street->AddComponent<BoxCollider>();
        trig->SetSize(Vec3(30, 1.5f, length));
        trig->SetIsTrigger(true);
        GameObject* sp = Make("Track");
        track = sp->AddComponent<Spline>();
        track->points = {Vec3(0, 0, -20), Vec3(0, 0, length / 3), Vec3(0, 0, 2 * length / 3), Vec3(0, 0, length - 20)};
        track->Rebuild();
    }

    CarController* MakeCar(const std::string& name, const std::string& tag, float offsetX = 0, float z = 0) {
        GameObject* car = Make(name);
        car->tag = tag;
        car->transform().SetPosition(Vec3(offsetX, 0.05f, z));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(200);
        rb->SetAngularDrag(0.1f);
        auto* body = car->AddComponent<BoxCollider>();
        body->SetSize(Vec3(1.8f, 1.0f, 4.0f));
        // The box bottom lies 0.9 - 0.5 = 0.4 above the car's origin, which leaves the wheels to
        // carry the car.
        body->SetCenter(Vec3(0, 0.9f, 0));
        auto* follower = car->AddComponent<SplineFollower>();
        follower->spline = track;
        follower->motion.applyPositionY = false;
        follower->motion.applyRotationX = follower->motion.applyRotationZ = false;
        // Without a track the follower starts at 0 instead of projecting onto a null spline.
        follower->SetPercent(track ? track->Project(car->transform().position()) : 0);
        auto* cc = car->AddComponent<CarController>();
        cc->spline = follower;
        cc->OffsetXStart = offsetX;
        // The index order is left then right at +z, then left then right at -z, and the same index
        // picks the entry in m_WheelColliders.
        const Vec3 at[4] = {{-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Make(name + "Wheel" + std::to_string(i), car);
            w->transform().SetLocalPosition(at[i]);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.2f);
            JointSpring s;
            s.spring = 20000;
            s.damper = 2000;
            s.targetPosition = 0.5f;
            wc->SetSuspensionSpring(s);
            cc->m_WheelColliders[static_cast<size_t>(i)] = wc;
        }
        return cc;
    }

    GameObject* street = nullptr;
    Spline* track = nullptr;
};

}  // namespace st::test
