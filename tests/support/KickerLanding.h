#pragma once
// Level 2's first jump taken by one car of the garage, in simulated time: the cars of the levels
// scene under the game's CarManager on level 2's road as its layout lays it (without its
// hazards: TrackBuilder.hazards off). The car is held at the take-off speed along the centre line
// until just before the kicker's lip, then flies on the gas alone.
// Used by the landing test and by the car table benchmark, so both measure the same run.
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/AutomationHooks.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/PrefKeys.h"
#include "support/CarStrip.h"
#include "track/TrackCentreLine.h"
#include "vehicle/CarManager.h"

namespace st::test {

// What the car's body (not its wheels) touched while it was watched.
class BodyContacts : public Component {
public:
    bool watching = false;
    std::string first;  // the first thing touched while watching, "" for nothing
    void OnCollisionEnter(const Collision& c) override { Note(c); }
    void OnCollisionStay(const Collision& c) override { Note(c); }
    bool wantsFrameCalls() const override { return false; }

private:
    void Note(const Collision& c) {
        if (watching && first.empty()) first = c.gameObject ? c.gameObject->path() : "something";
    }
};

struct KickerLanding {
    float takeoffKmh = 0;    // speedometer when the last wheel left the kicker
    float touchdownKmh = 0;  // speedometer in the last step before a wheel met the landing
    float lowestKmh = 0;     // lowest speedometer reading in the second after that
    float flightSeconds = 0;
    std::string bodyHit;     // what the body touched from take-off to a second after touchdown
    std::string failure;     // why there is no measurement, "" when there is one
    // Share of the speed the landing took, 0..1.
    float loss() const { return touchdownKmh > 0 ? 1 - lowestKmh / touchdownKmh : 1; }
};

// The scene: the garage's cars, their manager, the driving buttons and level 2 as the game lays
// it (its layout file, built by the track builder).
inline std::string KickerScene() {
    nlohmann::json scene = nlohmann::json::parse(CarStripScene());
    nlohmann::json& objects = scene["objects"];
    objects.erase(objects.begin());  // the flat strip: the level's own road instead
    nlohmann::json level = {{"name", "Level"}};
    level["components"] = nlohmann::json::array({{{"type", "TrackBuilder"}, {"layout", "levels/level2.json"}, {"hazards", false}}});
    level["children"] = nlohmann::json::parse(R"([{"name": "StartPoint"}, {"name": "FinishPoint", "children":
        [{"name": "CarSpot"}, {"name": "DancerSpot"}, {"name": "CameraSpot"}]}, {"name": "FinishCamera"}])");
    objects.push_back(level);
    return scene.dump();
}

// Car `carNumber` (1..10) over level 2's kicker, taking off at `kmh`, in a runtime of its own.
inline KickerLanding LandKicker(int carNumber, float kmh = 110) {
    constexpr int kRate = 50;
    KickerLanding out;
    auto rt = std::make_unique<Runtime>();
    PrefStore::SetInt(keys::CurrentCar, carNumber);
    rt->SetTargetFrameRate(kRate);
    rt->ReplaceScene(SceneLoader::LoadText(KickerScene(), "kicker"));
    rt->StepFrames(2);
    CarManager* m = CarManager::instance.get();
    VehicleController* car = m ? m->activePlayerVehicle.get() : nullptr;
    GameObject* level = rt->Find("Level");
    const TrackCentreLine* line = level ? level->GetComponent<TrackCentreLine>() : nullptr;
    if (!car || !line || line->rushes.empty()) {
        out.failure = !car ? "no car under the manager" : "no jump on level 2's centre line";
        return out;
    }
    const TrackCentreLine::Rush jump = line->rushes.front();
    Rigidbody& rb = *car->body();
    auto* contacts = car->gameObject().AddComponent<BodyContacts>();

    // On the road 40 m before the lip, heading along it.
    const TrackCentreLine::Sample start = line->At(jump.s0 - 40);
    const float yaw = std::atan2(start.forward.x, start.forward.z) * 180 / 3.14159265f;
    car->transform().SetPositionAndRotation(start.position + start.up * 0.3f, EulerToQuat(Vec3(0, yaw, 0)));
    rb.SetAngularVelocity(Vec3(0));
    AutomationHooks::SetScriptedInput("gas", 1);
    float s = jump.s0 - 40;
    for (int i = 0; i < 10 * kRate && s < jump.s0 - 3; ++i) {
        rb.SetVelocity(line->At(s).forward * (kmh / 3.6f));
        rt->Step();
        s = line->Nearest(car->transform().position(), s);
    }
    // Free from here: up the last of the kicker, into the air, down onto the landing.
    enum { Climbing, Flying, Landed } phase = Climbing;
    int flyingSteps = 0, afterSteps = 0;
    float previous = car->currentSpeed;
    for (int i = 0; i < 6 * kRate; ++i) {
        rt->Step();
        const bool air = car->groundedWheels == 0;
        if (phase == Climbing && air) {
            phase = Flying;
            out.takeoffKmh = previous;
            contacts->watching = true;
        } else if (phase == Flying && !air) {
            phase = Landed;
            out.touchdownKmh = previous;
            out.lowestKmh = car->currentSpeed;
            out.flightSeconds = static_cast<float>(flyingSteps) / kRate;
        } else if (phase == Flying) {
            ++flyingSteps;
        } else if (phase == Landed) {
            out.lowestKmh = std::min(out.lowestKmh, car->currentSpeed);
            if (++afterSteps >= kRate) break;
        }
        previous = car->currentSpeed;
    }
    out.bodyHit = contacts->first;
    if (phase != Landed || afterSteps < kRate) out.failure = phase == Climbing ? "never left the kicker" : "never landed";
    return out;
}

}  // namespace st::test
