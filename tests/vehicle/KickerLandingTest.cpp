// Landings: every car of the garage takes level 2's kicker at 110 km/h and lands keeping at
// least 90 % of the speed it flew with, its body clear of the road (the suspension and its bump
// stops take the blow). Simulated time, the real cars on the level's own road.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/CaseName.h"
#include "support/KickerLanding.h"
#include "support/TestWorld.h"

namespace st {
namespace {

struct CarCase {
    int number;
    std::string name;
};
void PrintTo(const CarCase& c, std::ostream* os) { *os << c.number << " " << c.name; }

std::vector<CarCase> Cars() {
    Assets::SetRoot(STUNT_SOURCE_ASSETS);
    std::vector<CarCase> out;
    const auto cars = test::ReadJsonFile(Assets::Root() + "/cars/cars.json")["cars"];
    for (size_t i = 0; i < cars.size(); ++i) out.push_back({static_cast<int>(i) + 1, cars[i].value("name", "")});
    return out;
}

class KickerLanding : public test::TestWorld, public ::testing::WithParamInterface<CarCase> {};

TEST_P(KickerLanding, KeepsNinetyPercentAndTheBodyOffTheRoad) {
    Assets::SetRoot(STUNT_SOURCE_ASSETS);
    rt.reset();  // one runtime at a time
    const test::KickerLanding l = test::LandKicker(GetParam().number, 110);
    ASSERT_EQ(l.failure, "");
    std::printf("car %d %s: take-off %.1f km/h, %.2f s in the air, touchdown %.1f, lowest after %.1f, loss %.1f %%\n",
                GetParam().number, GetParam().name.c_str(), l.takeoffKmh, l.flightSeconds, l.touchdownKmh, l.lowestKmh,
                l.loss() * 100);
    EXPECT_NEAR(l.takeoffKmh, 110, 5);
    EXPECT_GT(l.flightSeconds, 1.0f) << "a real jump, not a hop";
    EXPECT_LT(l.loss(), 0.10f);
    EXPECT_EQ(l.bodyHit, "") << "the body touched the road";
}

INSTANTIATE_TEST_SUITE_P(EveryCar, KickerLanding, ::testing::ValuesIn(Cars()),
                         [](const ::testing::TestParamInfo<CarCase>& i) {
                             return test::CaseName(std::to_string(i.param.number) + " " + i.param.name);
                         });

}  // namespace
}  // namespace st
