// The garage's price list against what each car does on the road: the ten cars of the levels
// scene, each under the game's CarManager on a long flat strip with the gas held.
//  - CarTable/<n>: car n's price, 0-100 km/h in seconds, top speed reached (km/h; run until it
//    gains less than 1 km/h in 5 s) and the nitro gain: km/h more after 2 s of nitro from
//    100 km/h than after 2 s without (gain_2s_kmh: what those 2 s give without). The time is
//    the wall cost of the drives.
// A car that costs more should be no slower to 100 and no slower at the top than a cheaper one.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/AutomationHooks.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/PrefKeys.h"
#include "vehicle/CarManager.h"

namespace {

constexpr int kRate = 50;  // one fixed step a frame
constexpr float kDt = 1.0f / kRate;

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// Keeps a car's body, wheels and controller; drops what ties it to the rest of a gameplay scene
// (pickup effects, HUD links), which the drive does not need.
void Strip(nlohmann::json& o) {
    static const char* const keep[] = {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
                                       "VehicleController", "WheelCollider", "MeshRenderer"};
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

// The levels scene's cars and their manager on a 20 km strip, with only what the manager needs.
std::string StripScene() {
    static std::string text;
    if (!text.empty()) return text;
    const nlohmann::json levels = ReadJson(st::Assets::Root() + "/scenes/levels.json");
    nlohmann::json kept = nlohmann::json::array(), manager;
    for (auto o : levels["objects"]) {
        if (o.value("name", "") == "Cars") {
            Strip(o);
            kept.push_back(o);
        }
        if (o.value("name", "") == "Managers")
            for (const auto& c : o["components"])
                if (c["type"] == "CarManager") manager = c;
    }
    nlohmann::json cm = {{"type", "CarManager"},
                         {"activePlayerVehicles", manager["activePlayerVehicles"]},
                         {"flames", manager["flames"]},
                         {"sphereLayerMask", manager["sphereLayerMask"]},
                         {"NosFillImage", "Canvas/Nos"}};
    nlohmann::json scene = nlohmann::json::parse(R"({"name": "cartable", "objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 9900]},
         "components": [{"type": "BoxCollider", "size": [80, 1, 20000]}]},
        {"name": "DrivingCanvas", "components": [{"type": "DrivingButtons"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}],
         "children": [{"name": "Nos", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})");
    for (const auto& o : kept) scene["objects"].push_back(o);
    scene["objects"].push_back({{"name", "Managers"}, {"components", nlohmann::json::array({cm})}});
    text = scene.dump();
    return text;
}

struct Drive {
    std::unique_ptr<st::Runtime> rt;
    st::CarManager* manager = nullptr;
    st::VehicleController* car = nullptr;
    float time = 0;

    explicit Drive(int carNumber) {
        st::PrefStore::Current().Reset();
        st::AutomationHooks::ResetScriptedInputs();
        st::PrefStore::SetInt(st::keys::CurrentCar, carNumber);
        rt = std::make_unique<st::Runtime>();
        rt->SetTargetFrameRate(kRate);
        rt->ReplaceScene(st::SceneLoader::LoadText(StripScene(), "cartable"));
        rt->StepFrames(kRate);  // lands on its wheels and settles
        manager = st::CarManager::instance.get();
        car = manager ? manager->activePlayerVehicle.get() : nullptr;
        st::AutomationHooks::SetScriptedInput("gas", 1);
    }
    ~Drive() { st::AutomationHooks::ResetScriptedInputs(); }
    void Step() {
        rt->Step();
        time += kDt;
    }
    // Seconds until the car reaches `kmh` (from the moment the gas went down); -1 if it never does.
    float Until(float kmh, float limit = 60) {
        while (car->currentSpeed < kmh)
            if (Step(); time > limit) return -1;
        return time;
    }
};

void CarTable(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    st::Assets::SetRoot(STUNT_SOURCE_ASSETS);
    float zeroTo100 = 0, top = 0, plain = 0, boosted = 0;
    int price = 0;
    for (auto _ : state) {
        {
            Drive d(n);
            if (!d.car) {
                state.SkipWithError("no car under the manager");
                return;
            }
            zeroTo100 = d.Until(100);
            for (int i = 0; i < 2 * kRate; ++i) d.Step();
            plain = d.car->currentSpeed;
            // On to the top: until less than 1 km/h is gained in 5 s, at most 3 minutes.
            float last = -100;
            while (d.time < 180 && d.car->currentSpeed - last >= 1) {
                last = d.car->currentSpeed;
                for (int i = 0; i < 5 * kRate; ++i) d.Step();
            }
            top = d.car->currentSpeed;
        }
        {
            Drive d(n);
            d.Until(100);
            d.manager->Nitro(true);
            for (int i = 0; i < 2 * kRate; ++i) d.Step();
            boosted = d.car->currentSpeed;
        }
    }
    const nlohmann::json cars = ReadJson(st::Assets::Root() + "/cars/cars.json");
    price = cars["cars"][static_cast<size_t>(n - 1)].value("price", 0);
    state.counters["price"] = price;
    state.counters["s_0_100"] = zeroTo100;
    state.counters["top_kmh"] = top;
    state.counters["gain_2s_kmh"] = plain - 100;
    state.counters["nitro_gain_kmh"] = boosted - plain;
    state.SetLabel(cars["cars"][static_cast<size_t>(n - 1)].value("name", ""));
}
BENCHMARK(CarTable)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
