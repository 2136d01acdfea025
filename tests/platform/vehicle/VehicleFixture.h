#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "support/TestWorld.h"

namespace st::test {

// A running world at 50 frames a second (one physics step a frame) with a car builder. The
// test car is set up the way the game's cars are: 1300 kg, drag 0.05 and angular drag 0.1 as
// the game keeps them with no pedal pressed, the centre of mass low in the body.
class VehicleTest : public TestWorld {
protected:
    static constexpr float kWheelX = 0.8f, kWheelY = 0.5f, kWheelZ = 1.35f, kWheelRadius = 0.35f;

    void SetUp() override {
        TestWorld::SetUp();
        rt->SetTargetFrameRate(50);
        VehicleController::canReverse = nullptr;
    }
    void TearDown() override {
        VehicleController::canReverse = nullptr;
        TestWorld::TearDown();
    }

    void Steps(int n) { rt->StepFrames(n); }
    void Seconds(float s) { Steps(static_cast<int>(s * 50.0f + 0.5f)); }

    GameObject* Ground(float size = 1000) {
        GameObject* g = Make("Ground");
        g->transform().SetPosition(Vec3(0, -0.5f, 0));
        g->AddComponent<BoxCollider>()->SetSize(Vec3(size, 1, size));
        return g;
    }
    // A slab rising at `degrees` along +z whose top starts at ground level at z = `startZ`.
    GameObject* Ramp(float degrees, float length, float startZ, float width = 10) {
        GameObject* g = Make("Ramp");
        const float a = degrees * 3.14159265f / 180.0f, thick = 1.0f;
        const float cy = -thick / 2 * std::cos(a) + length / 2 * std::sin(a);
        const float cz = startZ + length / 2 * std::cos(a) + thick / 2 * std::sin(a);
        g->transform().SetPositionAndRotation(Vec3(0, cy, cz), EulerToQuat(Vec3(-degrees, 0, 0)));
        g->AddComponent<BoxCollider>()->SetSize(Vec3(width, thick, length));
        return g;
    }

    VehicleController* Car(Vec3 position = Vec3(0), float yawDegrees = 0, const std::string& name = "Car") {
        GameObject* car = Make(name);
        car->transform().SetPositionAndRotation(position, EulerToQuat(Vec3(0, yawDegrees, 0)));
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1300);
        rb->SetDrag(0.05f);
        rb->SetAngularDrag(0.1f);
        auto* shell = car->AddComponent<BoxCollider>();
        shell->SetSize(Vec3(1.8f, 0.6f, 4.0f));
        shell->SetCenter(Vec3(0, 0.55f, 0));
        rb->SetCenterOfMass(Vec3(0, 0.35f, 0));
        const char* names[] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            GameObject* w = Make(names[i], car);
            w->transform().SetLocalPosition(Vec3(i % 2 ? kWheelX : -kWheelX, kWheelY, i < 2 ? kWheelZ : -kWheelZ));
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(kWheelRadius);
            wc->SetSuspensionDistance(0.25f);
        }
        return car->AddComponent<VehicleController>();
    }

    static Vec3 Up(const VehicleController* car) { return car->transform().up(); }
    static int Grounded(const VehicleController* car) {
        int n = 0;
        for (int i = 0; i < VehicleController::WheelCount; ++i)
            n += car->isGrounded(static_cast<VehicleController::Wheel>(i));
        return n;
    }
};

}  // namespace st::test
