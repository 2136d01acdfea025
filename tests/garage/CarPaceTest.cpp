// The garage's prices against the cars' pace on the road: a dearer car is never slower to
// 100 km/h or slower after half a minute of full throttle than a cheaper one, and the dearest is
// clearly quicker than the free car. Simulated time only: the cars of the levels scene under the
// game's CarManager on a long flat strip (the benchmark CarTable prints the full table).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data/Assets.h"
#include "support/CarStrip.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class CarPace : public test::TestWorld {
protected:
    struct Pace {
        float to100 = -1, after30 = 0;
    };
    Pace Drive(int car, const std::string& scene) {
        rt.reset();  // one runtime at a time
        test::CarStripDrive d(car, scene);
        if (!d.car) {
            ADD_FAILURE() << "car " << car << " is not under a CarManager";
            return {};
        }
        Pace p;
        p.to100 = d.Until(100, 30);
        d.RunUntil(30);
        p.after30 = d.car->currentSpeed;
        return p;
    }
};

TEST_F(CarPace, DearerCarsAreNeverSlower) {
    Assets::SetRoot(STUNT_SOURCE_ASSETS);
    const auto cars = test::ReadJsonFile(Assets::Root() + "/cars/cars.json")["cars"];
    const std::string scene = test::CarStripScene();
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
