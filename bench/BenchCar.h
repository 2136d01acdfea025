#pragma once
// The benchmarks' stock car: a 1.3 t box body on four wheel colliders under a VehicleController,
// standing at the origin. One definition, so every driving benchmark times the same car.
#include <string>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace st::bench {

inline VehicleController* AddBenchCar(Scene& s, const std::string& tag = {}, int layer = 0) {
    GameObject* go = s.CreateObject("Car");
    if (!tag.empty()) go->tag = tag;
    go->SetLayer(layer);
    go->transform().SetPosition(Vec3(0, 0.1f, 0));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(1300);
    rb->SetDrag(0.05f);
    rb->SetAngularDrag(0.1f);
    auto* shell = go->AddComponent<BoxCollider>();
    shell->SetSize(Vec3(1.8f, 0.6f, 4));
    shell->SetCenter(Vec3(0, 0.55f, 0));
    rb->SetCenterOfMass(Vec3(0, 0.35f, 0));
    for (int i = 0; i < 4; ++i) {
        GameObject* w = s.CreateObject("Wheel", go);
        w->SetLayer(layer);
        w->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0.5f, i < 2 ? 1.35f : -1.35f));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->SetRadius(0.35f);
        wc->SetSuspensionDistance(0.25f);
    }
    return go->AddComponent<VehicleController>();
}

}  // namespace st::bench
