/*
 * Drives the car through CheckPoint volumes and checks what a passage leaves behind: the revive
 * position held by the checkpoint manager, the banner's horizontal scale over time, and the copies
 * of the effect. Build prepares one inactive original that the Checkpoint helper gives to the
 * volumes, and Effects finds the live copies in the scene. The order of a checkpoint's children
 * matters, because the revive point is looked up as child 1.
 */
#include "track/CheckPoint.h"

#include "TrackWorld.h"
#include "platform/ui/RectTransform.h"

namespace st {
namespace {

class CheckPoints : public test::TrackWorld {
protected:
    GameObject* effect = nullptr;  // the inactive original the checkpoints copy

    void Build() {
        TrackWorld::Build();
        effect = Make("Sparks");
        Make("Glow", effect);
        effect->SetActive(false);
    }

    // A checkpoint volume across the road at `z`: child 0 a flag, child 1 (when asked) the
    // revive point a little behind it.
    CheckPoint* Checkpoint(const std::string& name, float z, bool withRevivePoint = true) {
        GameObject* g = Volume(name, Vec3(0, 2, z));
        Make("Flag", g);
        // Placed in world space: a checkpoint at z = 15 gets its revive point at (0, 1, 12). The
        // flag must be made first so that this one becomes child 1.
        if (withRevivePoint) Make("RevivePoint", g)->transform().SetPosition(Vec3(0, 1, z - 3));
        auto* cp = g->AddComponent<CheckPoint>();
        cp->CheckPointEffect = effect;
        return cp;
    }
    Transform* RevivePoint(CheckPoint* cp) { return cp->transform().GetChild(1); }
    // Matches on the start of the name, so a copy whose name has something added still counts. The
    // original is ruled out by pointer, and destroyed or inactive objects are left out, so the
    // size is the number of effects showing now.
    std::vector<GameObject*> Effects() {
        std::vector<GameObject*> out;
        for (auto& o : rt->activeScene().objects())
            if (o.get() != effect && o->name.rfind("Sparks", 0) == 0 && !o->destroyed() && o->activeSelf())
                out.push_back(o.get());
        return out;
    }
};

TEST_F(CheckPoints, ARevivePointIsTheLastNewCheckpointAndDrivingBackThroughAnOldOneKeepsIt) {
    Build();
    CheckPoint* a = Checkpoint("A", 15);
    CheckPoint* b = Checkpoint("B", 35);
    rt->Step();
    EXPECT_EQ(cpm->revivePosition.get(), nullptr);

    ASSERT_TRUE(DriveToZ(25));
    EXPECT_EQ(cpm->revivePosition.get(), RevivePoint(a));
    // The passed volume's collider is off, so the drive back cannot enter it again.
    EXPECT_FALSE(a->gameObject().GetComponent<BoxCollider>()->enabled());
    ASSERT_TRUE(DriveToZ(45));
    EXPECT_EQ(cpm->revivePosition.get(), RevivePoint(b));
    // The negative speed takes the car from z = 45 back past B at 35 and A at 15.
    ASSERT_TRUE(DriveToZ(5, -12));
    EXPECT_EQ(cpm->revivePosition.get(), RevivePoint(b));
    // Body and wheels all went through each volume, yet each checkpoint counted once.
    EXPECT_EQ(Effects().size(), 2u);
}

TEST_F(CheckPoints, PassingShowsTheBannerForItsTimesAndTheEffectForTenSeconds) {
    Build();
    GameObject* hud = Make("CheckpointBanner");
    auto* banner = hud->AddComponent<RectTransform>();
    hud->transform().SetLocalScale(Vec3(0, 1, 1));
    lm->checkpointImage = banner;
    CheckPoint* a = Checkpoint("A", 15);
    rt->Step();

    // Stops on the step where the copy first appears, which makes that step time zero for the
    // timeline below.
    ASSERT_TRUE(DriveUntil(12, [&] { return !Effects().empty(); }));
    // Stop the car; from here on only time moves.
    body->SetVelocity(Vec3(0));
    const std::vector<GameObject*> fx = Effects();
    ASSERT_EQ(fx.size(), 1u);
    // For the checkpoint at (0, 2, 15) the copy belongs at (0, -2, 19).
    const Vec3 at = fx[0]->transform().position(), want = a->transform().position() + Vec3(0, -4, 4);
    EXPECT_NEAR(glm::length(at - want), 0, 1e-4f);
    EXPECT_EQ(fx[0]->transform().rotation(), Quat(1, 0, 0, 0));
    EXPECT_EQ(fx[0]->transform().childCount(), 1u);  // a whole copy, children too
    EXPECT_FALSE(effect->activeSelf());

    // Each row gives seconds since the passage and the range allowed for the banner's x scale,
    // which starts at 0. The y scale must stay 1 throughout.
    const struct {
        float at, scaleXLow, scaleXHigh;
    } timeline[] = {{0.6f, 0.3f, 0.99f},   // growing out
                    {1.3f, 0.999f, 1.0f},  // out
                    {2.45f, 0.999f, 1.0f}, // still held
                    {2.62f, 0.0f, 0.99f},  // folding
                    {2.8f, 0.0f, 0.001f}}; // folded away
    float now = 0;
    for (const auto& t : timeline) {
        // Steps only the difference to the previous row, so the rows must be in rising order: 0.6
        // s, then 0.7 s to reach 1.3.
        rt->StepSeconds(t.at - now);
        now = t.at;
        const float x = hud->transform().localScale().x;
        EXPECT_GE(x, t.scaleXLow) << "at " << t.at;
        EXPECT_LE(x, t.scaleXHigh) << "at " << t.at;
        EXPECT_FLOAT_EQ(hud->transform().localScale().y, 1) << "at " << t.at;
    }
    // From 2.8 this steps 7.1 s to reach 9.9, where the copy must still be there; 0.2 s more
    // crosses the ten-second mark.
    rt->StepSeconds(9.9f - now);
    EXPECT_EQ(Effects().size(), 1u);
    rt->StepSeconds(0.2f);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(CheckPoints, ACheckpointWithoutItsRevivePointChildLogsAndKeepsThePreviousOne) {
    Build();
    CheckPoint* a = Checkpoint("A", 15);
    // This checkpoint has the flag as its single child, so looking up child 1 finds nothing.
    Checkpoint("Broken", 35, false);
    rt->Step();
    ASSERT_TRUE(DriveToZ(45));
    EXPECT_EQ(cpm->revivePosition.get(), RevivePoint(a));
    EXPECT_TRUE(Log::Contains("CheckPoint on \"Broken\": no revive point (child 1)"));
    EXPECT_EQ(Effects().size(), 2u);  // the rest of the passage still plays
}

}  // namespace
}  // namespace st
