#pragma once
// The cars of the levels scene under the game's CarManager on a long flat strip, gas held:
// the garage's price list timed on the road (tests/garage/CarPaceTest, bench CarTable).
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/AutomationHooks.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/PrefKeys.h"
#include "vehicle/CarManager.h"

namespace st::test {

inline nlohmann::json ReadJsonFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

struct CarStripOptions {
    float length = 5000;  // metres of ground ahead of the start
    float width = 60;
    // The car components kept; the rest ties a car to the gameplay scene (pickups, HUD links).
    std::vector<std::string> keep{"Rigidbody", "BoxCollider", "VehicleController", "WheelCollider"};
    bool nitro = false;  // the manager's flames and nitro gauge too, for Nitro(true)
};

inline void StripCar(nlohmann::json& o, const std::vector<std::string>& keep) {
    if (o.contains("components")) {
        nlohmann::json left = nlohmann::json::array();
        for (const auto& c : o["components"])
            for (const std::string& k : keep)
                if (c.value("type", "") == k) left.push_back(c);
        o["components"] = left;
    }
    if (o.contains("children"))
        for (auto& c : o["children"]) StripCar(c, keep);
}

// The scene text: the ground, the driving buttons, the levels scene's cars and their manager.
inline std::string CarStripScene(const CarStripOptions& opt = {}) {
    const std::string root = Assets::Root();
    const nlohmann::json levels = ReadJsonFile(root + "/scenes/levels.json");
    nlohmann::json scene = {{"name", "strip"}, {"objects", nlohmann::json::array()}};
    scene["objects"].push_back(
        {{"name", "Ground"},
         {"transform", {{"position", {0, -0.5, opt.length / 2 - 100}}}},
         {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"size", {opt.width, 1, opt.length}}}})}});
    scene["objects"].push_back(
        {{"name", "DrivingCanvas"}, {"components", nlohmann::json::array({{{"type", "DrivingButtons"}}})}});
    if (opt.nitro)
        scene["objects"].push_back(nlohmann::json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"name": "Nos", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})"));
    for (auto o : levels["objects"]) {
        // The cars are written once for every gameplay scene and included.
        if (o.contains("include") && o["include"] == "shared/Cars.json")
            o = ReadJsonFile(root + "/scenes/shared/Cars.json")["objects"][0];
        if (o.value("name", "") == "Cars") {
            StripCar(o, opt.keep);
            scene["objects"].push_back(o);
        }
        if (o.value("name", "") == "Managers")
            for (const auto& c : o["components"])
                if (c["type"] == "CarManager") {
                    nlohmann::json cm = {{"type", "CarManager"}};
                    cm["activePlayerVehicles"] = c["activePlayerVehicles"];
                    cm["sphereLayerMask"] = c["sphereLayerMask"];
                    if (opt.nitro) {
                        cm["flames"] = c["flames"];
                        cm["NosFillImage"] = "Canvas/Nos";
                    }
                    scene["objects"].push_back({{"name", "Managers"}, {"components", nlohmann::json::array({cm})}});
                }
    }
    return scene.dump();
}

// One car of the price list (1-based, cars.json order) on the strip with the gas held, in
// simulated time: `rate` frames a second, one fixed step each at 50.
struct CarStripDrive {
    std::unique_ptr<Runtime> rt;
    CarManager* manager = nullptr;
    VehicleController* car = nullptr;  // null: the scene has no car under a manager
    int rate;
    int frames = 0;  // since the gas went down

    CarStripDrive(int carNumber, const std::string& scene, int framesPerSecond = 50) : rate(framesPerSecond) {
        rt = std::make_unique<Runtime>();
        PrefStore::SetInt(keys::CurrentCar, carNumber);
        rt->SetTargetFrameRate(rate);
        rt->ReplaceScene(SceneLoader::LoadText(scene, "strip"));
        rt->StepFrames(rate);  // lands on its wheels and settles
        manager = CarManager::instance.get();
        car = manager ? manager->activePlayerVehicle.get() : nullptr;
        AutomationHooks::SetScriptedInput("gas", 1);
    }
    CarStripDrive(const CarStripDrive&) = delete;
    CarStripDrive& operator=(const CarStripDrive&) = delete;

    float time() const { return static_cast<float>(frames) / static_cast<float>(rate); }
    void Step() {
        rt->Step();
        ++frames;
    }
    // Frames until `seconds` have passed since the gas went down.
    void RunUntil(float seconds) {
        while (time() < seconds) Step();
    }
    // Seconds until the car reaches `kmh`; -1 if it does not within `limit` seconds.
    float Until(float kmh, float limit = 60) {
        while (car->currentSpeed < kmh)
            if (Step(); time() > limit) return -1;
        return time();
    }
};

}  // namespace st::test
