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
    go->setLayer(layer);
    go->transform().setPosition(Vec3(0, 0.1f, 0));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setMass(1300);
    rb->setDrag(0.05f);
    rb->setAngularDrag(0.1f);
    auto* shell = go->AddComponent<BoxCollider>();
    shell->setSize(Vec3(1.8f, 0.6f, 4));
    shell->setCenter(Vec3(0, 0.55f, 0));
    rb->setCenterOfMass(Vec3(0, 0.35f, 0));
    for (int i = 0; i < 4; ++i) {
        GameObject* w = s.CreateObject("Wheel", go);
        w->setLayer(layer);
        w->transform().setLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0.5f, i < 2 ? 1.35f : -1.35f));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->setRadius(0.35f);
        wc->setSuspensionDistance(0.25f);
    }
    return go->AddComponent<VehicleController>();
}

}  // namespace st::bench
