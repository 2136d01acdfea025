#pragma once
#include <functional>
#include <string>

#include "../platform/vehicle/VehicleFixture.h"
#include "level/LevelManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "track/CheckPointManager.h"
#include "vehicle/CarManager.h"

namespace st::test {

// Counts the player's colliders that enter a volume, to show a test really had several of
// them arrive (body and wheels each report on their own).
class EnterCounter : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider& other) override { enters += other.CompareTag("Player"); }
    bool wantsFrameCalls() const override { return false; }
};

// A stretch of flat track with the level controller, the checkpoint manager and the player's
// car (body and wheels tagged "Player", as the game's cars are) standing at the origin facing +z.
// Volumes are placed along z; the car is driven through them at a held speed.
class TrackWorld : public VehicleTest {
protected:
    LevelManager* lm = nullptr;
    CheckPointManager* cpm = nullptr;
    CarManager* cm = nullptr;
    VehicleController* car = nullptr;
    Rigidbody* body = nullptr;

    // `withManagers` false leaves the scene without a LevelManager / CheckPointManager.
    void Build(Vec3 carAt = Vec3(0, 0.6f, 0), bool withManagers = true, const std::string& carTag = "Player") {
        PrefStore::SetInt(keys::Mode, 1);
        Ground();
        GameObject* managers = Make("Managers");
        managers->SetActive(false);
        car = Car(carAt, 0, "PlayerCar");
        car->gameObject().tag = carTag;
        for (size_t i = 0; i < car->transform().childCount(); ++i) car->transform().GetChild(i)->gameObject().tag = carTag;
        body = car->gameObject().GetComponent<Rigidbody>();
        if (withManagers) {
            lm = managers->AddComponent<LevelManager>();
            lm->PlayerTransform = &car->transform();
            cpm = managers->AddComponent<CheckPointManager>();
            cm = managers->AddComponent<CarManager>();
            cm->activePlayerVehicles = {car};
            cm->NosFillImage = Make("Nos")->AddComponent<Image>();
        }
        managers->SetActive(true);
        rt->Step();
    }

    // A trigger box on its own object (no body), as the track's volumes are.
    GameObject* Volume(const std::string& name, Vec3 at, Vec3 size = Vec3(12, 4, 2), GameObject* parent = nullptr) {
        GameObject* g = Make(name, parent);
        g->transform().SetPosition(at);
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return g;
    }

    // Holds the car at `speed` along z (negative: backwards) until `done` or `maxSeconds`.
    bool DriveUntil(float speed, const std::function<bool()>& done, float maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 50); ++i) {
            Vec3 v = body->velocity();
            body->SetVelocity(Vec3(0, v.y, speed));
            rt->Step();
            if (done()) return true;
        }
        return false;
    }
    bool DriveToZ(float z, float speed = 12) {
        return DriveUntil(speed, [&] { return speed > 0 ? CarZ() >= z : CarZ() <= z; });
    }
    float CarZ() const { return car->transform().position().z; }
};

}  // namespace st::test
