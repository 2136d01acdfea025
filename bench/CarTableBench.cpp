// The garage's price list against what each car does on the road: the ten cars of the levels
// scene, each under the game's CarManager on a long flat strip with the gas held.
//  - CarTable/<n>: car n's price, 0-100 km/h in seconds, top speed reached (km/h; run until it
//    gains less than 1 km/h in 5 s) and the nitro gain: km/h more after 2 s of nitro from
//    100 km/h than after 2 s without (gain_2s_kmh: what those 2 s give without), and the landing
//    loss: the share of its speed (%) the car loses landing level 2's kicker taken at 110 km/h
//    (the lowest reading in the second after touchdown against the last one in the air; the
//    same run as the landing test). The time is the wall cost of the drives.
// A car that costs more should be no slower to 100 and no slower at the top than a cheaper one.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/Assets.h"
#include "support/CarStrip.h"
#include "support/KickerLanding.h"

namespace {

constexpr int kRate = 50;  // one fixed step a frame

// The levels scene's cars and their manager (with its nitro) on a 20 km strip.
const std::string& StripScene() {
    static const std::string text = [] {
        st::test::CarStripOptions o;
        o.length = 20000;
        o.width = 80;
        o.keep = {"Rigidbody",         "BoxCollider",   "SphereCollider", "CapsuleCollider",
                  "VehicleController", "WheelCollider", "MeshRenderer"};
        o.nitro = true;
        return st::test::CarStripScene(o);
    }();
    return text;
}

struct Drive : st::test::CarStripDrive {
    explicit Drive(int carNumber) : CarStripDrive(carNumber, StripScene(), kRate) {}
};

void CarTable(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    st::Assets::SetRoot(STUNT_SOURCE_ASSETS);
    float zeroTo100 = 0, top = 0, plain = 0, boosted = 0;
    st::test::KickerLanding landing;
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
            while (d.time() < 180 && d.car->currentSpeed - last >= 1) {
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
        landing = st::test::LandKicker(n, 110);
    }
    const nlohmann::json cars = st::test::ReadJsonFile(st::Assets::Root() + "/cars/cars.json");
    price = cars["cars"][static_cast<size_t>(n - 1)].value("price", 0);
    state.counters["price"] = price;
    state.counters["s_0_100"] = zeroTo100;
    state.counters["top_kmh"] = top;
    state.counters["gain_2s_kmh"] = plain - 100;
    state.counters["nitro_gain_kmh"] = boosted - plain;
    if (!landing.failure.empty()) {
        state.SkipWithError(("level 2's kicker: " + landing.failure).c_str());
        return;
    }
    state.counters["landing_loss_pct"] = landing.loss() * 100;
    state.SetLabel(cars["cars"][static_cast<size_t>(n - 1)].value("name", ""));
}
BENCHMARK(CarTable)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
