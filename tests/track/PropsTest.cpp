/*
 * Checks small moving track props by building them in a HazardWorld, stepping its runtime and
 * reading back transforms, active flags and material offsets. The expected values rest on a 0.02 s
 * frame, so 50 steps make one second. Several tolerances are about one frame of movement, which
 * lets a component start a frame early or late without failing.
 */
#include <nlohmann/json.hpp>

#include "HazardWorld.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "track/BasicRotate.h"
#include "track/BoundRotation.h"
#include "track/LockRotation.h"
#include "track/MoveUpwards.h"
#include "track/MoveWithSpaceShip.h"
#include "track/MovingArrow.h"
#include "track/MovingOffSetY.h"
#include "track/Plane.h"

namespace st {
namespace {

using Props = test::HazardWorld;

TEST_F(Props, ArrowsScrollTheSharedMaterialSoEveryStripMovesTogether) {
    auto arrows = MaterialLibrary::Parse(nlohmann::json::parse(R"({"mainTexture": "arrows"})"), "TestArrows");
    // A separate material from the arrows', although the texture is the same, so the two scrollers
    // don't write to one offset.
    auto strips = MaterialLibrary::Parse(nlohmann::json::parse(R"({"mainTexture": "arrows"})"), "TestStrips");
    GameObject* a = Make("ArrowA");
    a->AddComponent<MeshRenderer>()->sharedMaterial = arrows;
    GameObject* b = Make("ArrowB");
    b->AddComponent<MeshRenderer>()->sharedMaterial = arrows;
    auto* mover = a->AddComponent<MovingArrow>();
    EXPECT_FLOAT_EQ(mover->scrollSpeedX, -3);
    EXPECT_FLOAT_EQ(mover->scrollSpeedY, -3);
    auto* down = Make("Strip")->AddComponent<MovingOffSetY>();
    EXPECT_FLOAT_EQ(down->scrollSpeed, 0.5f);
    down->arrows = strips;
    rt->StepSeconds(2);
    EXPECT_EQ(mover->arrowScrollMaterial, arrows) << "its renderer's shared material";
    // -3 a second for 2 s gives -6; one 0.02 s frame moves it 0.06, just inside the tolerance.
    EXPECT_NEAR(mover->offsetX, -6, 0.061f);
    EXPECT_EQ(arrows->GetTextureOffset("_MainTex"), Vec2(mover->offsetX, mover->offsetY));
    // ArrowB has no mover, so its offset can only come from the material it shares with ArrowA.
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->drawnMaterial()->mainTextureOffset, Vec2(mover->offsetX, mover->offsetY));
    EXPECT_NEAR(strips->GetTextureOffset("_MainTex").y, -1, 1e-4);
    EXPECT_FLOAT_EQ(strips->GetTextureOffset("_MainTex").x, 0);
}

TEST_F(Props, SpinnersLocksAndLevellers) {
    GameObject* spinner = Make("Spinner");
    spinner->AddComponent<BasicRotate>();
    GameObject* arm = Make("Arm");
    GameObject* locked = Make("Locked", arm);
    locked->transform().SetLocalEulerAngles(Vec3(0, 30, 0));
    locked->AddComponent<LockRotation>();
    GameObject* level = Make("Level");
    level->transform().SetEulerAngles(Vec3(10, 20, 30));
    level->AddComponent<BoundRotation>()->z = true;
    rt->Step();
    // Taken after the first step but before the parent first turns, so it is the orientation the
    // lock has to hold.
    const Quat lockedAt = locked->transform().rotation();
    for (int i = 0; i < 50; ++i) {
        arm->transform().Rotate(Vec3(0, 7, 3));
        rt->Step();
    }
    const float turned = glm::degrees(glm::angle(spinner->transform().rotation()));
    // The step before the loop counts too: 51 frames of 1.2 degrees make 61.2.
    EXPECT_NEAR(turned, 60.0f * 51 / 50, 1.5f) << "about 60 degrees a second about its right axis";
    // The absolute value accepts either sign of the axis, so this doesn't check the direction of
    // spin.
    EXPECT_NEAR(std::fabs(glm::dot(glm::axis(spinner->transform().rotation()), Vec3(1, 0, 0))), 1, 1e-3);
    EXPECT_NEAR(glm::length(glm::eulerAngles(glm::inverse(lockedAt) * locked->transform().rotation())), 0, 1e-3)
        << "the lock keeps the world orientation while its parent turns";
    const Vec3 e = level->transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-2);
    EXPECT_NEAR(e.y, 20, 1e-2);
    // A levelled angle may read just under 360, so 359.995 counts as 0.005.
    EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 1e-2);
}

TEST_F(Props, APropellerShowsItsStillOrBlurredBladesAndTheMoversMove) {
    GameObject* plane = Make("Plane");
    GameObject* still = Make("Prop", plane);
    GameObject* blur = Make("PropBlurred", plane);
    auto* p = plane->AddComponent<Plane>();
    p->prop = still;
    p->propBlured = blur;
    rt->Step();
    EXPECT_TRUE(still->activeSelf());
    EXPECT_FALSE(blur->activeSelf());
    p->engenOn = true;
    rt->StepFrames(5);
    EXPECT_FALSE(still->activeSelf());
    EXPECT_TRUE(blur->activeSelf());
    // 1000 degrees a second: 20 degrees a frame about its own x.
    const Quat q = blur->transform().localRotation();
    // Five frames of 20 degrees, so the blades must already turn in the first frame with the
    // engine on.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 100, 0.5f);

    GameObject* riser = Make("Riser");
    riser->AddComponent<MoveUpwards>()->speed = 3;
    GameObject* rocket = Make("Rocket");
    GameObject* fast = Make("Fast");
    fast->AddComponent<MoveUpwards>()->speed = 1000;
    GameObject* rider = Make("Rider");
    rider->AddComponent<MoveWithSpaceShip>()->spaceShipPosition = &rocket->transform();
    // Moved after the rider was given the transform, so a position copied at that moment would
    // fail the check below.
    rocket->transform().SetPosition(Vec3(4, 5, 6));
    rt->StepSeconds(1);
    EXPECT_NEAR(riser->transform().position().y, 3, 0.07f);
    // Uncapped, 1000 a second would be 20 units a step, or 1000 in all, instead of 250.
    EXPECT_NEAR(fast->transform().position().y, 5.0f * 50, 5.1f) << "at most 5 units a step";
    EXPECT_EQ(rider->transform().position(), Vec3(4, 5, 6));
}

}  // namespace
}  // namespace st
