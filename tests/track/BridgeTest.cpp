/*
 * Drives the test car through a Bridge volume and a BridgeEnd volume and checks who is in charge
 * at every stage. BuildBridge hands both volumes the same sphere push and bridge camera, and gives
 * the level manager the chase camera, canvas and follow script. Riding and Driving describe the
 * two complete states. The tests step the runtime until the body turns kinematic or endEntries
 * counts an arrival, then compare with those states.
 */
#include "track/Bridge.h"

#include "HazardWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "track/BridgeEnd.h"
#include "track/FollowTarget.h"

namespace st {
namespace {

// The car drives onto a bridge at z = 15, a carrier sphere pushed along +z takes it to the end
// volume at z = 60, where the driver gets the car back.
class BridgeRideTest : public test::HazardWorld {
protected:
    Camera* chase = nullptr;
    GameObject* canvas = nullptr;
    GameObject* bridgeCam = nullptr;
    FollowTarget* follow = nullptr;
    Rigidbody* sphere = nullptr;
    ConstantForce* push = nullptr;
    test::EnterCounter* endEntries = nullptr;

    void BuildBridge() {
        Build();
        chase = Make("DrivingCamera")->AddComponent<Camera>();
        canvas = Make("DrivingCanvas");
        lm->DrivingCameraComponent = chase;
        lm->DrivingCanvas = canvas;
        follow = car->gameObject().AddComponent<FollowTarget>();
        // The follow script, the push and the bridge camera all start switched off, because
        // Driving() must hold before the car reaches the bridge.
        follow->SetEnabled(false);
        lm->playerFollowTargetScript = follow;

        GameObject* ball = Make("Sphere");
        ball->transform().SetPosition(Vec3(0, 1, 24));
        sphere = ball->AddComponent<Rigidbody>();
        sphere->SetMass(200);
        ball->AddComponent<SphereCollider>()->SetRadius(1);
        push = ball->AddComponent<ConstantForce>();
        push->force = Vec3(0, 0, 2500);
        push->SetEnabled(false);
        bridgeCam = Make("BridgeCamera");
        bridgeCam->AddComponent<Camera>();
        bridgeCam->SetActive(false);

        auto* start = Volume("BridgeStart", Vec3(0, 1, 15))->AddComponent<Bridge>();
        start->Sphere = sphere;
        start->bridgeCamera = bridgeCam;
        start->sphereConstantForce = push;
        GameObject* endObj = Volume("BridgeEnd", Vec3(0, 1, 60));
        auto* end = endObj->AddComponent<BridgeEnd>();
        end->bridgeCamera = bridgeCam;
        end->sphereConstantForce = push;
        endEntries = endObj->AddComponent<test::EnterCounter>();
        // The check on the player body comes after one step, so the components have had a frame to
        // run. A failed ASSERT leaves this helper only; the calling test goes on.
        rt->Step();
        ASSERT_EQ(cm->playerRigidBody.get(), body);
    }
    // Riding is not the negation of Driving: a hand-over that switches five of the six parts makes
    // both false, so a part left behind shows up in either check.
    bool Riding() const {
        return body->isKinematic() && !chase->enabled() && !canvas->activeSelf() && bridgeCam->activeSelf() &&
               follow->enabled() && push->enabled();
    }
    bool Driving() const {
        return !body->isKinematic() && chase->enabled() && canvas->activeSelf() && !bridgeCam->activeSelf() &&
               !follow->enabled() && !push->enabled();
    }
};

TEST_F(BridgeRideTest, TheSphereCarriesTheKinematicCarAndTheEndHandsItBackInOneFrame) {
    BuildBridge();
    EXPECT_TRUE(Driving());
    ASSERT_TRUE(DriveUntil(8, [&] { return body->isKinematic(); }, 4)) << "the bridge takes the car";
    EXPECT_TRUE(Riding());
    EXPECT_EQ(follow->target.get(), &sphere->transform());
    EXPECT_EQ(follow->offset, Vec3(0, -1, 0));

    // The car rides under the sphere's centre until the end volume.
    bool carried = true;
    // The predicate runs after each step, for at most 500 steps (10 s at 50 a second). Once the
    // end volume has counted an entry the riding checks are skipped, since the car has been handed
    // back by then. With the sphere at (0, 1, 30) the car should be within 0.6 of (0, 0, 30).
    ASSERT_TRUE(StepUntil([&] {
        if (endEntries->enters == 0) {
            carried = carried && Riding() &&
                      glm::length(car->transform().position() - (sphere->transform().position() + Vec3(0, -1, 0))) < 0.6f;
        }
        return endEntries->enters > 0;
    }, 10)) << "the sphere rolls the car to the end";
    EXPECT_TRUE(carried);
    EXPECT_TRUE(Driving()) << "chase camera, driving controls and a dynamic body in the frame of arrival";
    // The end volume is centred on z = 60 and the car enters at its near side, hence the lower
    // bound.
    EXPECT_GT(CarZ(), 55);

    // Driving on: the car is the driver's again and the sphere no longer pushed.
    ASSERT_TRUE(DriveToZ(90));
    EXPECT_TRUE(Driving());
}

TEST_F(BridgeRideTest, AWithoutTheLevelPiecesTheRideStillCarriesTheCar) {
    BuildBridge();
    // Riding() would still look at the camera and canvas through the fixture's own pointers, so
    // this test checks the follow script and the body directly.
    lm->DrivingCanvas = nullptr;
    lm->DrivingCameraComponent = nullptr;
    ASSERT_TRUE(DriveUntil(8, [&] { return body->isKinematic(); }, 4));
    EXPECT_TRUE(follow->enabled());
    ASSERT_TRUE(StepUntil([&] { return endEntries->enters > 0; }, 10));
    EXPECT_FALSE(body->isKinematic());
}

}  // namespace
}  // namespace st
