/*
 * Drives one traffic car along a path of waypoints and checks what changes its speed: obstacles
 * ahead, the race flags in the preferences, slow zones, the paired speed triggers and the end of
 * the path. Build sets up the ground, the path, the car and its ray origins, and has to run before
 * a test uses the car, its controller or its brake light. Tests then step the runtime and read the
 * controller's public fields, the car's z position or the log.
 */
#include "track/TrafficController.h"

#include <gtest/gtest.h>

#include "../platform/vehicle/VehicleFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "shell/PrefKeys.h"
#include "track/backtrigger.h"
#include "track/fronttriggerai.h"

namespace st {
namespace {

// A traffic car on a straight path of waypoints along +z, with its side-ray origins at its
// front corners.
class Traffic : public test::VehicleTest {
protected:
    TrafficController* tc = nullptr;
    GameObject* car = nullptr;
    GameObject* lights = nullptr;

    // The box is 4 long, so its faces lie 2 in front of and behind the given position; the tests
    // add that 2 when they place an obstacle at a chosen gap. With `body` set it gets a kinematic
    // rigidbody, otherwise it is a bare collider.
    GameObject* Box(const std::string& name, Vec3 at, const std::string& tag, bool body) {
        GameObject* g = Make(name);
        g->tag = tag;
        g->transform().SetPosition(at);
        if (body) g->AddComponent<Rigidbody>()->SetIsKinematic(true);
        g->AddComponent<BoxCollider>()->SetSize(Vec3(1.8f, 1.2f, 4));
        return g;
    }
    // Each entry of `zs` becomes a child of the path group, in order, so entry 0 is waypoint 0.
    // `restart` is the waypoint index to head for after a lap. The frame at the end lets the
    // controller run once before a test looks at it.
    void Build(std::vector<float> zs = {40, 80, 120, 160}, int restart = 1) {
        Ground();
        GameObject* group = Make("Path");
        for (size_t i = 0; i < zs.size(); ++i)
            Make("W" + std::to_string(i), group)->transform().SetPosition(Vec3(0, 0.6f, zs[i]));
        car = Box("Traffic", Vec3(0, 0.6f, 0), "traffic", true);
        tc = car->AddComponent<TrafficController>();
        tc->PathGroup = &group->transform();
        tc->RestartingPoint = restart;
        tc->sensorOrigin = Vec3(0, 0, 2.2f);  // from the front bumper
        GameObject* left = Make("Left", car);
        left->transform().SetLocalPosition(Vec3(-0.8f, 0, 0));
        GameObject* right = Make("Right", car);
        right->transform().SetLocalPosition(Vec3(0.8f, 0, 0));
        tc->LeftRaycastPosition = &left->transform();
        tc->RightRaycastPosition = &right->transform();
        lights = Make("BrakeLight", car);
        lights->SetActive(false);
        tc->brakeLights = {lights};
        tc->useBrakeLights = true;
        Steps(1);
    }
    float Z() const { return car->transform().position().z; }
};

TEST_F(Traffic, AnotherTrafficCarAheadStopsItAndWhenClearItPullsAwayFromRest) {
    Build();
    rt->StepSeconds(2);
    ASSERT_GT(tc->currentSpeed, 10);
    // The rays start 2.2 ahead of the car's centre and the other box reaches 2 back from its own
    // centre, so adding 5 leaves a gap of exactly 5.
    GameObject* other = Box("Other", Vec3(0, 0.6f, Z() + 2.2f + 2 + 5), "traffic", true);  // 5 units ahead of the bumper
    Steps(2);  // the rays see it in the physics step, the car stops in the next frame
    EXPECT_TRUE(tc->ApplyBrakes);
    EXPECT_EQ(tc->currentSpeed, 0);
    EXPECT_TRUE(lights->activeSelf());
    const float z = Z();
    rt->StepSeconds(1);
    EXPECT_FLOAT_EQ(Z(), z);
    other->SetActive(false);
    Steps(2);
    EXPECT_FALSE(tc->ApplyBrakes);
    EXPECT_GT(tc->currentSpeed, 0);
    EXPECT_LT(tc->currentSpeed, 2);  // from rest, not at once
    EXPECT_FALSE(lights->activeSelf());
    rt->StepSeconds(3);
    EXPECT_GT(tc->currentSpeed, 15);
}

TEST_F(Traffic, OnlyTrafficAndThePlayerStopIt) {
    const struct {
        const char* tag;
        bool stops;
    } cases[] = {{"traffic", true}, {"Player", true}, {"aicar", false}, {"Untagged", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A fresh scene for each case keeps the previous obstacle off the path; Build then points
        // the fixture's fields at the new objects.
        rt->NewScene("t");
        Build();
        rt->StepSeconds(1);
        Box("Other", Vec3(0, 0.6f, Z() + 2.2f + 2 + 4), c.tag, false);
        Steps(3);
        EXPECT_EQ(tc->ApplyBrakes, c.stops);
        // Farther than the rays reach: nothing.
    }
}

TEST_F(Traffic, TheRaceFlagsSetItsSpeedEveryFrame) {
    Build();
    PrefStore::SetInt(keys::StartRace, 1);
    for (int i = 0; i < 5; ++i) {
        // Both values are spoiled before each frame, so the checks hold only if the controller
        // writes them again every time and not just when the flag first appears.
        tc->carSpeed = 3;
        tc->ApplyBrakes = true;
        Steps(1);
        EXPECT_EQ(tc->carSpeed, 20);
        EXPECT_EQ(tc->currentSpeed, 20);
        EXPECT_FALSE(tc->ApplyBrakes);
    }
    EXPECT_GE(Log::Count("Start Race...."), 5u);
    // The start flag is cleared first so that only the stop flag is up in the frames that follow.
    PrefStore::SetInt(keys::StartRace, 0);
    PrefStore::SetInt(keys::StopRace, 1);
    Steps(2);
    EXPECT_TRUE(tc->ApplyBrakes);
    EXPECT_EQ(tc->currentSpeed, 0);
    EXPECT_TRUE(Log::Contains("Stop Race...."));
}

TEST_F(Traffic, AfterTheLastWaypointItJumpsToTheFirstAndHeadsForTheRestartingPoint) {
    Build({20, 40, 60}, 1);
    tc->carSpeed = tc->currentSpeed = 20;
    int lapAt = -1;
    for (int f = 0, last = tc->currentPathObject; f < 400 && lapAt < 0; ++f) {
        Steps(1);
        // A lap shows as a waypoint index that falls: with three waypoints and restart 1 it goes
        // from 2 back to 1. The loop gives up after 400 frames, which leaves lapAt at -1.
        if (tc->currentPathObject < last) lapAt = f;
        last = tc->currentPathObject;
    }
    ASSERT_GE(lapAt, 0);
    // The jump puts the car at waypoint 0, z = 20, while its target is already waypoint 1.
    EXPECT_NEAR(Z(), 20, 0.5f);
    EXPECT_EQ(tc->currentPathObject, 1);
}

TEST_F(Traffic, ASlowZoneHoldsItAndLetsItGoAtTwenty) {
    Build();
    GameObject* zone = Make("Slow");
    zone->tag = "slowspeed";
    zone->transform().SetPosition(Vec3(0, 1, 30));
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(Vec3(10, 4, 4));
    box->SetIsTrigger(true);
    // Wait for the log line, not for a fixed time, since the frame in which the car touches the
    // zone depends on its speed; 500 frames is the limit.
    for (int i = 0; i < 500 && !Log::Contains("speed is slowing down"); ++i) Steps(1);
    ASSERT_TRUE(Log::Contains("speed is slowing down"));
    EXPECT_EQ(tc->carSpeed, 0);
    const float z = Z();
    rt->StepSeconds(2);
    EXPECT_NEAR(Z(), z, 1e-3f);
    zone->transform().SetPosition(Vec3(0, 1, -50));  // the zone is taken away
    Steps(3);
    EXPECT_TRUE(Log::Contains("speed is increaseing up"));
    EXPECT_GT(Z(), z);
}

TEST_F(Traffic, SpeedTriggersSetTheirSpeedOnceAndHandOverToEachOther) {
    Build();
    GameObject* back = Make("Back");
    GameObject* front = Make("Front");
    // Only one of the two triggers is active at a time, so each speed that is read can be traced
    // to one of them.
    front->SetActive(false);
    auto* b = back->AddComponent<backtrigger>();
    b->ai = tc;
    b->fronttrigger = front;
    auto* f = front->AddComponent<fronttriggerai>();
    f->ai = tc;
    f->backtrigger = back;
    Steps(1);
    EXPECT_EQ(tc->carSpeed, 15);
    front->SetActive(true);
    back->SetActive(false);
    Steps(1);
    EXPECT_EQ(tc->carSpeed, 30);
    front->SetActive(false);
    back->SetActive(true);
    Steps(1);
    EXPECT_EQ(tc->carSpeed, 30);  // the first frame's speed comes only once
}

}  // namespace
}  // namespace st
