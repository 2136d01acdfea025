// The garage's prices against the cars' pace on the road: a dearer car is never slower to
// 100 km/h or slower after half a minute of full throttle than a cheaper one, and the dearest is
// clearly quicker than the free car. Simulated time only: the cars of the levels scene under the
// game's CarManager on a long flat strip (the benchmark CarTable prints the full table).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/AutomationHooks.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/PrefKeys.h"
#include "support/TestWorld.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// Keeps the cars' bodies, wheels and controllers; drops their links to the rest of the scene.
void Strip(nlohmann::json& o) {
    static const char* const keep[] = {"Rigidbody", "BoxCollider", "VehicleController", "WheelCollider"};
    if (o.contains("components")) {
        nlohmann::json left = nlohmann::json::array();
        for (const auto& c : o["components"])
            for (const char* k : keep)
                if (c.value("type", "") == k) left.push_back(c);
        o["components"] = left;
    }
    if (o.contains("children"))
        for (auto& c : o["children"]) Strip(c);
}

class CarPace : public test::TestWorld {
protected:
    static std::string Strip() {
        const nlohmann::json levels = ReadJson(Assets::Root() + "/scenes/levels.json");
        nlohmann::json scene = nlohmann::json::parse(R"({"name": "strip", "objects": [
            {"name": "Ground", "transform": {"position": [0, -0.5, 2400]},
             "components": [{"type": "BoxCollider", "size": [60, 1, 5000]}]},
            {"name": "DrivingCanvas", "components": [{"type": "DrivingButtons"}]}]})");
        for (auto o : levels["objects"]) {
            // The cars are written once for every gameplay scene and included.
            if (o.contains("include") && o["include"] == "shared/Cars.json")
                o = ReadJson(Assets::Root() + "/scenes/shared/Cars.json")["objects"][0];
            if (o.value("name", "") == "Cars") {
                st::Strip(o);
                scene["objects"].push_back(o);
            }
            if (o.value("name", "") == "Managers")
                for (const auto& c : o["components"])
                    if (c["type"] == "CarManager") {
                        nlohmann::json cm = {{"type", "CarManager"}};
                        cm["activePlayerVehicles"] = c["activePlayerVehicles"];
                        cm["sphereLayerMask"] = c["sphereLayerMask"];
                        nlohmann::json managers = {{"name", "Managers"}};
                        managers["components"] = nlohmann::json::array({cm});
                        scene["objects"].push_back(managers);
                    }
        }
        return scene.dump();
    }
    struct Pace {
        float to100 = -1, after30 = 0;
    };
    Pace Drive(int car, const std::string& scene) {
        PrefStore::Current().Reset();
        PrefStore::SetInt(keys::CurrentCar, car);
        rt.reset();  // one runtime at a time
        rt = std::make_unique<Runtime>();
        rt->SetTargetFrameRate(50);
        rt->ReplaceScene(SceneLoader::LoadText(scene, "strip"));
        rt->StepFrames(50);
        CarManager* m = CarManager::instance.get();
        VehicleController* v = m ? m->activePlayerVehicle.get() : nullptr;
        if (!v) {
            ADD_FAILURE() << "car " << car << " is not under a CarManager";
            return {};
        }
        AutomationHooks::SetScriptedInput("gas", 1);
        Pace p;
        for (int step = 1; step <= 30 * 50; ++step) {
            rt->Step();
            if (p.to100 < 0 && v->currentSpeed >= 100) p.to100 = static_cast<float>(step) / 50;
        }
        p.after30 = v->currentSpeed;
        AutomationHooks::ResetScriptedInputs();
        return p;
    }
};

TEST_F(CarPace, DearerCarsAreNeverSlower) {
    Assets::SetRoot(STUNT_SOURCE_ASSETS);
    const auto cars = ReadJson(Assets::Root() + "/cars/cars.json")["cars"];
    const std::string scene = Strip();
    std::vector<Pace> pace;
    for (size_t i = 0; i < cars.size(); ++i) pace.push_back(Drive(static_cast<int>(i) + 1, scene));
    for (size_t i = 1; i < cars.size(); ++i) {
        const std::string what = std::string(cars[i]["name"]) + " after " + std::string(cars[i - 1]["name"]);
        ASSERT_GE(cars[i]["price"].get<int>(), cars[i - 1]["price"].get<int>()) << what;
        ASSERT_GT(pace[i].to100, 0) << what;
        EXPECT_LE(pace[i].to100, pace[i - 1].to100) << what;
        EXPECT_GE(pace[i].after30, pace[i - 1].after30) << what;
    }
    EXPECT_LT(pace.back().to100, pace.front().to100 * 0.8f);
    EXPECT_GT(pace.back().after30, pace.front().after30 + 40);
}

}  // namespace
}  // namespace st
