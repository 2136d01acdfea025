#pragma once
#include <string>

#include "../track/TrackWorld.h"
#include "platform/motion/WaypointMover.h"
#include "platform/physics/Rigidbody.h"

namespace st::test {

// The track world with a race opponent: a kinematic box tagged "aicar" carried by a waypoint
// mover along x = `lane` from z = 0 to z = 400 (mover off, as the scene has it).
class RaceTrackWorld : public TrackWorld {
protected:
    GameObject* opponent = nullptr;
    WaypointMover* mover = nullptr;

    void Opponent(float speed, float lane = 8, const std::string& tag = "aicar") {
        opponent = Make("Opponent");
        opponent->tag = tag;
        opponent->SetLayer(2);  // out of the ground probe's sight
        opponent->transform().SetPosition(Vec3(lane, 0.5f, 0));
        auto* rb = opponent->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        opponent->AddComponent<BoxCollider>()->SetSize(Vec3(1.8f, 1, 4));
        mover = opponent->AddComponent<WaypointMover>();
        mover->speed = speed;
        for (int z = 0; z <= 400; z += 20) mover->points.push_back(Vec3(lane, 0, static_cast<float>(z)));
        mover->SetEnabled(false);
    }
    // A line across the road: wide enough for both lanes.
    GameObject* Line(const std::string& name, float z) { return Volume(name, Vec3(4, 2, z), Vec3(30, 4, 2)); }
    float Yaw() const { return QuatToEuler(opponent->transform().rotation()).y; }
};

}  // namespace st::test
