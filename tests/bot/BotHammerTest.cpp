// The bot times its pass through hammer gates whose heads slam across its line: with the timing
// it is never touched by a head and clears the track without a respawn, whenever it sets off in
// the heads' cycle; driving on regardless, the same track's heads hit it.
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
// of the road, where the bot drives. At the bot's cruise (about 30 m/s) a head's cycle (2.2 s)
// covers some 67 m: the gates stand 84 m apart, so a car driving on meets each a quarter of a
// cycle later than the one before and one of them down, whatever the phase it set off in.
const char* kGates = R"({ "pieces": [ { "kind": "straight", "length": 520 } ],
  "items": [ { "kind": "hazard", "name": "HammerGate", "s": 90, "lateral": 3 },
             { "kind": "hazard", "name": "HammerGate", "s": 174, "lateral": 3 },
             { "kind": "hazard", "name": "HammerGate", "s": 258, "lateral": 3 },
             { "kind": "hazard", "name": "HammerGate", "s": 342, "lateral": 3 } ] })";

struct TimingCase {
    const char* name;
    bool timing;
    int heldFrames;  // the bot sets off this many frames after the heads began their cycle
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class BotHammerGates : public test::TestWorld, public ::testing::WithParamInterface<TimingCase> {
protected:
    void TearDown() override {
        TrackBot::forced() = false;
        TrackBuilder::PlayInstead("");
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
    TrackBuilder::PlayInstead(dir / "gates.json");
    TrackBot::forced() = true;
    rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
    rt->StepFrames(2);
    std::vector<TrackBot*> bots = rt->FindObjectsOfType<TrackBot>();
    ASSERT_FALSE(bots.empty());
    for (TrackBot* b : bots) b->timesHazards = c.timing, b->SetEnabled(false);
    rt->StepFrames(c.heldFrames);
    for (TrackBot* b : bots) b->SetEnabled(true);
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
    std::printf("[ bot      ] hammer gates, timing %-3s, held %3d frames | cleared %-3s | respawns %d | gates that hit the car %d of 4\n",
                c.timing ? "on" : "off", c.heldFrames, lm->levelCleared ? "yes" : "no", lm->failedCount, hits);
    if (c.timing) {
        EXPECT_TRUE(lm->levelCleared);
        EXPECT_EQ(lm->failedCount, 0);
        EXPECT_EQ(hits, 0);
    } else {
        EXPECT_GE(hits, 1) << "the heads never met the bot's line: the track does not test the timing";
    }
}

// Set off at three points of the heads' 2.2 s cycle (frames of 1/60 s).
INSTANTIATE_TEST_SUITE_P(Bot, BotHammerGates,
                         ::testing::Values(TimingCase{"Timed", true, 0}, TimingCase{"TimedThirdOfACycleLater", true, 44},
                                           TimingCase{"TimedTwoThirdsLater", true, 88}, TimingCase{"Untimed", false, 0},
                                           TimingCase{"UntimedThirdOfACycleLater", false, 44},
                                           TimingCase{"UntimedTwoThirdsLater", false, 88}),
                         [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace st
