// The bot times its pass through hammer gates whose heads slam across its line: with the timing
// it is never touched by a head and clears the track without a respawn; driving on regardless,
// the same track's heads hit it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"
#include "track/ThorsHammer.h"
#include "track/TrackBuilder.h"

namespace st {
namespace {

// A player's track of four hammer gates set 3 m right, so each head slams down on the middle
// of the road, where the bot drives.
const char* kGates = R"({ "pieces": [ { "kind": "straight", "length": 520 } ],
  "items": [ { "kind": "hazard", "name": "HammerGate", "s": 90, "lateral": 3 },
             { "kind": "hazard", "name": "HammerGate", "s": 190, "lateral": 3 },
             { "kind": "hazard", "name": "HammerGate", "s": 290, "lateral": 3 },
             { "kind": "hazard", "name": "HammerGate", "s": 390, "lateral": 3 } ] })";

struct TimingCase {
    const char* name;
    bool timing;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class BotHammerGates : public test::TestWorld, public ::testing::WithParamInterface<TimingCase> {
protected:
    void TearDown() override {
        TrackBot::forced() = false;
        TrackBuilder::PlayInstead("");
        Time::SetTimeScale(1);
        TestWorld::TearDown();
    }
    test::TempDir dir{"hammers"};
};

TEST_P(BotHammerGates, TimingThePassKeepsTheHeadsOffTheCar) {
    const TimingCase& c = GetParam();
    std::ofstream(dir / "gates.json") << kGates;
    PrefStore::SetInt("Check", 1);
    PrefStore::SetInt(keys::Mode, 1);
    PrefStore::SetInt(keys::LevelsMode, 0);
    PrefStore::SetInt("CurrentLevel", 1);
    Physics::SetGravity(Vec3(0, -9.81f, 0));
    TrackBuilder::PlayInstead(dir / "gates.json");
    TrackBot::forced() = true;
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
    rt->StepFrames(2);
    for (TrackBot* b : rt->FindObjectsOfType<TrackBot>()) b->timesHazards = c.timing;
    LevelManager* lm = LevelManager::instance.get();
    ASSERT_TRUE(lm);
    std::vector<ThorsHammer*> hammers = rt->FindObjectsOfType<ThorsHammer>();
    ASSERT_EQ(hammers.size(), 4u);
    GameObject* car = rt->Find("Cars/Rookie");
    ASSERT_TRUE(car);
    std::vector<bool> touched(hammers.size(), false);
    for (int f = 0; f < 90 * 60 && !lm->levelCleared; ++f) {
        rt->Step();
        // A head touches the car when their boxes meet: the head's (3 x 3.4 x 2.4 m) and the
        // car's (about 2 x 1.6 x 4.6 m, its root on the road), seen along the head's axes.
        const Transform& ct = car->transform();
        const Vec3 carCentre = ct.position() + ct.rotation() * Vec3(0, 0.8f, 0);
        for (size_t i = 0; i < hammers.size(); ++i) {
            const Transform* head = hammers[i]->Hammer.get();
            if (!head) continue;
            const Quat toHead = glm::inverse(head->rotation());
            const Vec3 local = toHead * (carCentre - head->position());
            Vec3 reach(1.5f, 1.7f, 1.2f);
            for (const Vec3 axis : {Vec3(1.0f, 0, 0), Vec3(0, 0.8f, 0), Vec3(0, 0, 2.3f)})
                reach += glm::abs(toHead * (ct.rotation() * axis));
            if (std::fabs(local.x) < reach.x && std::fabs(local.y) < reach.y && std::fabs(local.z) < reach.z) touched[i] = true;
        }
    }
    int hits = 0;
    for (bool t : touched) hits += t;
    std::printf("[ bot      ] hammer gates, timing %-3s | cleared %-3s | respawns %d | gates that hit the car %d of 4\n",
                c.timing ? "on" : "off", lm->levelCleared ? "yes" : "no", lm->failedCount, hits);
    if (c.timing) {
        EXPECT_TRUE(lm->levelCleared);
        EXPECT_EQ(lm->failedCount, 0);
        EXPECT_EQ(hits, 0);
    } else {
        EXPECT_GE(hits, 1) << "the heads never met the bot's line: the track does not test the timing";
    }
}

INSTANTIATE_TEST_SUITE_P(Bot, BotHammerGates, ::testing::Values(TimingCase{"Timed", true}, TimingCase{"Untimed", false}),
                         [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace st
