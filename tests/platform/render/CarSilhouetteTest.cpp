// The side view of a car drawn in a UI rect from its body style's own profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/CarBodyMeshes.h"
#include "platform/render/CarSilhouette.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace st::test {
namespace {

class CarSilhouetteTest : public TestWorld {
protected:
    CarSilhouette* Car(const std::string& style, float length = 4.0f, float height = 1.1f) {
        auto* c = Make("Car")->AddComponent<CarSilhouette>();
        c->style = style;
        c->length = length;
        c->height = height;
        c->Awake();
        return c;
    }
    // The highest point drawn between `from` and `to` along the car (0 tail .. 1 nose).
    static float TopBetween(const CarSilhouette& c, float from, float to) {
        float top = 0;
        for (const auto& v : c.vertices())
            if (v.pos.x >= from && v.pos.x <= to) top = std::max(top, v.pos.y);
        return top;
    }
};

TEST_F(CarSilhouetteTest, EveryStyleFillsItsBoxAndTheBoxFitsTheRectKeepingTheCarsProportions) {
    for (const std::string& style : CarBodyMeshes::Styles()) {
        SCOPED_TRACE(style);
        Log::ClearMemory();
        const CarSilhouette* c = Car(style);
        ASSERT_FALSE(c->vertices().empty());
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const auto& v : c->vertices()) lo = glm::min(lo, v.pos), hi = glm::max(hi, v.pos);
        // Tail to nose and ground (the tyres) to roof.
        EXPECT_NEAR(lo.x, 0, 1e-4f);
        EXPECT_NEAR(hi.x, 1, 1e-4f);
        EXPECT_NEAR(lo.y, 0, 1e-4f);
        EXPECT_NEAR(hi.y, 1, 1e-4f);
        EXPECT_FALSE(Log::Contains("CarSilhouette"));

        // A wide rect: full height, centred across; a tall one: full width, centred up and down.
        const UiRect wide{{100, 50}, {1900, 250}}, tall{{0, 0}, {300, 600}};
        const UiRect inWide = c->Fit(wide), inTall = c->Fit(tall);
        EXPECT_NEAR(inWide.min.y, 50, 1e-3f);
        EXPECT_NEAR(inWide.max.y, 250, 1e-3f);
        EXPECT_NEAR(inWide.center().x, 1000, 1e-3f);
        EXPECT_NEAR(inTall.min.x, 0, 1e-3f);
        EXPECT_NEAR(inTall.max.x, 300, 1e-3f);
        EXPECT_NEAR(inTall.center().y, 300, 1e-3f);
        const float ratio = inWide.size().x / inWide.size().y;
        EXPECT_NEAR(ratio, inTall.size().x / inTall.size().y, 1e-3f);
        EXPECT_GT(ratio, 2.0f) << "a car is longer than it is tall";
    }
}

TEST_F(CarSilhouetteTest, AVanStandsTallerThanASupercarAndKeepsItsRoofToTheTail) {
    // Sizes as the car table gives them (length, underside to roof).
    const CarSilhouette* van = Car("van", 4.0f, 1.17f);
    const CarSilhouette* supercar = Car("supercar", 4.3f, 1.03f);
    const UiRect rect{{0, 0}, {500, 200}};
    EXPECT_GT(van->Fit(rect).size().y, supercar->Fit(rect).size().y * 1.15f);
    // Same sizes: the van's box roof runs over its load space, the supercar's falls to its tail.
    const CarSilhouette* sameVan = Car("van");
    const CarSilhouette* sameSuper = Car("supercar");
    EXPECT_GT(TopBetween(*sameVan, 0.05f, 0.2f), 0.95f);
    EXPECT_LT(TopBetween(*sameSuper, 0.05f, 0.2f), 0.75f);
}

struct BadCar {
    const char* what;
    std::string style;
    float length, height, wheelRadius;
    const char* says;
};

void PrintTo(const BadCar& c, std::ostream* os) { *os << c.what; }

class BadCarSilhouette : public TestWorld, public ::testing::WithParamInterface<BadCar> {};

TEST_P(BadCarSilhouette, LogsOneErrorNamingItAndDrawsNothing) {
    const BadCar& p = GetParam();
    GameObject* go = Make("Card");
    auto* c = go->AddComponent<CarSilhouette>();
    c->style = p.style;
    c->length = p.length;
    c->height = p.height;
    c->wheelRadius = p.wheelRadius;
    c->Awake();
    EXPECT_TRUE(c->vertices().empty());
    EXPECT_EQ(Log::Count("CarSilhouette \"Card\""), 1u);
    EXPECT_TRUE(Log::Contains(p.says)) << (Log::Lines().empty() ? "" : Log::Lines().back());
    // Nothing to fit it by is still a rect.
    const UiRect r = c->Fit({{0, 0}, {200, 100}});
    EXPECT_TRUE(std::isfinite(r.min.x) && std::isfinite(r.max.y));
}

const BadCar kBadCars[] = {
    {"unknown style", "hovercraft", 4, 1.1f, 0.35f, "unknown car style \"hovercraft\""},
    {"empty style", "", 4, 1.1f, 0.35f, "unknown car style \"\""},
    {"zero length", "van", 0, 1.1f, 0.35f, "length, height and wheelRadius"},
    {"negative height", "van", 4, -1, 0.35f, "length, height and wheelRadius"},
    {"not a number", "van", 4, std::nanf(""), 0.35f, "length, height and wheelRadius"},
    {"negative wheels", "van", 4, 1.1f, -0.1f, "length, height and wheelRadius"},
};
INSTANTIATE_TEST_SUITE_P(Cars, BadCarSilhouette, ::testing::ValuesIn(kBadCars),
                         [](const auto& info) { return CaseName(info.param.what); });

}  // namespace
}  // namespace st::test
