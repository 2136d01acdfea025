#include "track/FailureTrigger.h"

#include "TrackWorld.h"

namespace st {
namespace {

class FailureVolumes : public test::TrackWorld {
protected:
    static constexpr float kDropHeight = 8;

    // A pit volume around the origin that the car falls into from above.
    FailureTrigger* Pit(const std::string& name, Vec3 at = Vec3(0, 2, 0)) {
        GameObject* g = Volume(name, at, Vec3(12, 2, 12));
        g->AddComponent<test::EnterCounter>();
        return g->AddComponent<FailureTrigger>();
    }
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 50); ++i) {
            rt->Step();
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(FailureVolumes, ACarFallingInFailsOnceWhicheverOfItsCollidersArriveFirst) {
    const struct {
        const char* name;
        int volumes;
        bool alreadyFailing;
        const char* tag;
        int failures;
    } cases[] = {{"one volume", 1, false, "Player", 1},
                 {"two overlapping volumes", 2, false, "Player", 1},
                 {"a failure already being handled", 1, true, "Player", 0},
                 {"not the player's car", 1, false, "Untagged", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->NewScene("pit");
        Build(Vec3(0, kDropHeight, 0), true, c.tag);
        std::vector<FailureTrigger*> pits;
        for (int i = 0; i < c.volumes; ++i) pits.push_back(Pit("Pit" + std::to_string(i), Vec3(0, 2.0f + 0.5f * i, 0)));
        rt->Step();
        if (c.alreadyFailing) PrefStore::SetInt(keys::FirstTimeFail, 1);
        cm->AirTimeBonus = 30;  // play has not started yet, so the flight adds nothing of its own

        // Stop at the first entry of any of the car's colliders and look at the bonus there.
        int enters = 0;
        auto anyEntered = [&] {
            enters = 0;
            for (auto* p : pits) enters += p->gameObject().GetComponent<test::EnterCounter>()->enters;
            return enters > 0;
        };
        const bool player = std::string(c.tag) == "Player";
        ASSERT_EQ(StepUntil(anyEntered, 1.8f), player);
        if (player) {
            EXPECT_EQ(cm->AirTimeBonus, 0);
        }

        rt->StepSeconds(1);  // the rest of the car arrives
        anyEntered();
        if (player) {
            EXPECT_GT(enters, 1) << "the test needs several colliders arriving";
        }
        EXPECT_EQ(lm->failedCount, c.failures);
    }
}

TEST_F(FailureVolumes, AfterAFreeRespawnTheCarLeavesTheVolumeAndTheNextFallFailsAgain) {
    Build(Vec3(0, kDropHeight, 0));
    Pit("Pit");
    GameObject* revive = Make("RevivePoint");
    revive->transform().SetPosition(Vec3(0, 0.6f, -30));
    cpm->revivePosition = &revive->transform();
    rt->Step();

    for (int fall = 1; fall <= 2; ++fall) {
        SCOPED_TRACE(fall);
        ASSERT_TRUE(StepUntil([&] { return lm->failedCount == fall; }, 2));
        EXPECT_NEAR(CarZ(), -30, 1e-3f);  // respawned for free
        rt->StepFrames(2);
        EXPECT_EQ(PrefStore::GetInt(keys::FirstTimeFail), 0);  // re-armed once the car was out
        car->transform().SetPositionAndRotation(Vec3(0, kDropHeight, 0), Quat(1, 0, 0, 0));
    }
    EXPECT_EQ(lm->failedCount, 2);
}

}  // namespace
}  // namespace st
