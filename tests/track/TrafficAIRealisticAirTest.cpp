#include "track/TrafficAIRealisticAir.h"

#include "HazardWorld.h"

namespace st {
namespace {

// A plane flying a square 20 on a side, 10 up, eight seconds a lap: 2 s a side.
class FlyingTraffic : public test::HazardWorld {
protected:
    TrafficAIRealisticAir* traffic = nullptr;
    Transform* flyer = nullptr;
    const std::vector<Vec3> corners{{0, 10, 20}, {20, 10, 20}, {20, 10, 0}, {0, 10, 0}};

    void BuildLoop() {
        GameObject* root = Make("Traffic");
        root->SetActive(false);
        flyer = &Make("Plane", root)->transform();
        flyer->SetPosition(Vec3(0, 10, 0));
        traffic = root->AddComponent<TrafficAIRealisticAir>();
        for (size_t i = 0; i < corners.size(); ++i) {
            Transform* w = &Make("Waypoint" + std::to_string(i), root)->transform();
            w->SetPosition(corners[i]);
            traffic->wayPoints.push_back(w);
        }
        traffic->Duration = 8;
        traffic->Object = flyer;
        root->SetActive(true);
    }
};

TEST_F(FlyingTraffic, ItTurnsToEachNextWaypointAsItPassesOneAndLoops) {
    BuildLoop();
    rt->Step();
    ASSERT_EQ(traffic->wayPointsPositions.size(), 4u);
    const float t0 = Time::time();  // the first lap starts from corner 3, where the plane stands
    // Just before reaching corner k the plane flies along side k and faces along it too.
    for (int lap = 0; lap < 3; ++lap) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("lap " + std::to_string(lap) + " side " + std::to_string(k));
            const float arrive = t0 + static_cast<float>(lap) * 8 + 2.0f * static_cast<float>(k + 1);
            while (Time::time() < arrive - 0.05f) rt->Step();
            const Vec3 from = corners[static_cast<size_t>((k + 3) % 4)], to = corners[static_cast<size_t>(k)];
            const Vec3 side = glm::normalize(to - from);
            const Vec3 at = flyer->position();
            EXPECT_LT(glm::length(glm::cross(at - from, side)), 0.05f) << "on the straight side";
            EXPECT_GT(glm::dot(flyer->forward(), side), 0.99f) << "facing the waypoint ahead";
        }
    }
    EXPECT_EQ(traffic->laps(), 3);
    rt->StepSeconds(0.2f);
    EXPECT_EQ(traffic->laps(), 4) << "a new lap from the end point";
}

}  // namespace
}  // namespace st
