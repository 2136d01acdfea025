// The orbit rig in a scene that lets the player choose the car: it follows the car the level
// controller drives.
#include "vehicle/FollowPlayer.h"

#include "../track/TrackWorld.h"

namespace st {
namespace {

class RigInALevel : public test::TrackWorld {};

TEST_F(RigInALevel, WithoutACarOfItsOwnTheRigFollowsThePlayersCar) {
    Build();
    GameObject* r = Make("OrbitRig");
    r->SetActive(false);
    auto* rig = r->AddComponent<FollowPlayer>();
    rig->damping = 1000;
    r->SetActive(true);
    rt->Step();
    EXPECT_EQ(rig->player.get(), &car->transform());
    DriveToZ(15);
    EXPECT_EQ(rig->transform().position(), car->transform().position());
    EXPECT_EQ(Log::Count("no player to follow"), 0u);
}

}  // namespace
}  // namespace st
