#include "track/Football.h"

#include "HazardWorld.h"
#include "platform/physics/SphereCollider.h"

namespace st {
namespace {

// A light ball on the road in front of the car, with or without the kick.
class Kick : public test::HazardWorld {
protected:
    Vec3 BallVelocityAfterHit(Vec3 ballAt, bool kickable) {
        rt.reset();
        rt = std::make_unique<Runtime>();
        rt->SetTargetFrameRate(50);
        rt->NewScene("ball");
        Build(Vec3(ballAt.x, 0.6f, ballAt.z - 6));
        GameObject* ball = Make("Ball");
        ball->transform().SetPosition(ballAt);
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetMass(0.05f);
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        if (kickable) ball->AddComponent<Football>();
        rt->Step();
        DriveUntil(3, [] { return false; }, 3);
        return rb->velocity();
    }
};

TEST_F(Kick, TheExplosionPushReachesABallWithinTenOfItsCentreOnly) {
    // Far from (1, 10, 1): the kick adds nothing to what the car's bumper does.
    const Vec3 far(30, 0.5f, 40);
    const Vec3 plainFar = BallVelocityAfterHit(far, false);
    const Vec3 kickedFar = BallVelocityAfterHit(far, true);
    EXPECT_GT(glm::length(plainFar), 0.5f) << "the car did hit the ball";
    EXPECT_NEAR(glm::length(kickedFar - plainFar), 0, 1e-4f);

    // Under the centre, 9.5 away: the kick shows.
    const Vec3 near(1, 0.5f, 1);
    const Vec3 plainNear = BallVelocityAfterHit(near, false);
    const Vec3 kickedNear = BallVelocityAfterHit(near, true);
    EXPECT_GT(glm::length(kickedNear - plainNear), 0.01f);
}

}  // namespace
}  // namespace st
