/*
 * Drives the player's car at a held speed through trigger volumes that tilt a road piece, slide
 * one into place, turn the car or switch an object off, then checks the transforms that result.
 * Each scene is built first, since the car must exist before a drive starts; volumes are then
 * placed along z in its way. Motion that comes and goes, such as an overshoot, is caught by
 * sampling inside the drive's predicate or step loop, because the final pose would not show it.
 */
#include "HazardWorld.h"
#include "track/RotatePlayer.h"
#include "track/SetObject.h"
#include "track/TrackAdjustmentPosition.h"
#include "track/TrackAdjustmentRotate.h"

namespace st {
namespace {

class TrackPieces : public test::HazardWorld {
protected:
    // A tilting piece at z = 20 whose volume (its child) the car drives through.
    Transform* TiltingPiece(bool ease, TrackAdjustmentRotate** volumeOut = nullptr) {
        GameObject* piece = Make("TiltPiece");
        piece->transform().SetPosition(Vec3(0, 0, 20));
        // The volume is a child of the piece and spans z 19 to 21. The component sits on the
        // child, while the angle is read from the parent returned here.
        GameObject* volume = Volume("TiltVolume", Vec3(0, 1, 20), Vec3(12, 4, 2), piece);
        auto* tilt = volume->AddComponent<TrackAdjustmentRotate>();
        tilt->newRotation = Vec3(0, 0, 10);
        tilt->speednewRotation = 0.5f;
        tilt->isEase = ease;
        if (volumeOut) *volumeOut = tilt;
        return &piece->transform();
    }
    // Maps 0..360 to a signed angle, so 350 reads as -10. Without this a small dip below zero
    // would count as the highest angle seen.
    static float Roll(const Transform& t) {
        float z = t.localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
};

TEST_F(TrackPieces, ATiltVolumeTurnsItsPieceAndASecondEntryTurnsItToTheSameAngles) {
    for (bool ease : {false, true}) {
        SCOPED_TRACE(ease ? "out-back" : "default ease");
        rt->NewScene("tilt");
        Build();
        Transform* piece = TiltingPiece(ease);
        rt->Step();
        float highest = 0;
        ASSERT_TRUE(DriveUntil(12, [&] {
            highest = std::max(highest, Roll(*piece));
            return CarZ() > 40;
        }));
        EXPECT_NEAR(Roll(*piece), 10, 1e-3);
        if (ease) {
            EXPECT_GT(highest, 10.1f) << "out-back overshoots before settling";
        } else {
            EXPECT_LE(highest, 10.001f);
        }

        // Back out and in again: the tween runs again toward the same angles, so nothing moves.
        ASSERT_TRUE(DriveToZ(0, -12));
        // Both extremes start outside anything Roll can return, so the first sample sets them.
        // Keeping the first pass's highest would carry the out-back overshoot into this check.
        float lowest = 1e9f;
        highest = -1e9f;
        ASSERT_TRUE(DriveUntil(12, [&] {
            lowest = std::min(lowest, Roll(*piece));
            highest = std::max(highest, Roll(*piece));
            return CarZ() > 40;
        }));
        EXPECT_NEAR(lowest, 10, 1e-3);
        EXPECT_NEAR(highest, 10, 1e-3);
    }
}

TEST_F(TrackPieces, ADisplacedPieceSlidesIntoPlaceWhenTheCarArrives) {
    Build();
    // The volume is the component's own object; the piece is its first child.
    GameObject* holder = Volume("DropPiece", Vec3(0, 1, 10));
    // The holder stays off until its child stands at the final place, because on activation the
    // component takes that place as newPosition and moves the piece away to wait.
    holder->SetActive(false);
    GameObject* piece = Make("Piece", holder);
    piece->transform().SetLocalPosition(Vec3(0, 0, 25));
    auto* adjust = holder->AddComponent<TrackAdjustmentPosition>();
    holder->SetActive(true);
    EXPECT_EQ(adjust->newPosition, Vec3(0, 0, 25));
    EXPECT_FLOAT_EQ(adjust->speedGoDown, 0.25f);
    rt->StepSeconds(0.5f);
    EXPECT_NEAR(piece->transform().localPosition().z, -1, 1e-4) << "waiting displaced";
    ASSERT_TRUE(DriveToZ(12));
    // The car has passed the volume, which spans z 9 to 11; the wait is a little longer than the
    // 0.25 checked above.
    rt->StepSeconds(0.3f);
    EXPECT_NEAR(glm::length(piece->transform().localPosition() - Vec3(0, 0, 25)), 0, 1e-3);
}

TEST_F(TrackPieces, ACarTurnerTurnsTheCarTheShortWayAndASwitchSetsItsChild) {
    Build();
    GameObject* turner = Volume("Turner", Vec3(0, 1, 10));
    auto* turn = turner->AddComponent<RotatePlayer>();
    EXPECT_FLOAT_EQ(turn->time, 1);
    turn->newRotation = Vec3(0, 350, 0);  // 10 degrees left, not 350 right
    GameObject* sw = Volume("Switch", Vec3(0, 1, 6));
    sw->AddComponent<SetObject>()->ActiveState = false;
    GameObject* switched = Make("Switched", sw);
    rt->Step();
    // Passes the switch at z 6 first and then enters the turner at z 10, so one drive fires both.
    ASSERT_TRUE(DriveToZ(11, 10));
    EXPECT_FALSE(switched->activeSelf());
    float maxTurn = 0;
    for (int i = 0; i < 50; ++i) {
        body->SetVelocity(Vec3(0));
        rt->Step();
        float y = car->transform().eulerAngles().y;
        // Measures the yaw away from straight ahead on either side: 350 gives 10, while a turn the
        // long way would pass through 180 and give 180.
        maxTurn = std::max(maxTurn, std::min(y, 360 - y));
    }
    EXPECT_LE(maxTurn, 10.5f) << "never turns the long way";
    const float y = car->transform().eulerAngles().y;
    EXPECT_NEAR(std::min(y, 360 - y), 10, 1.0f);
}

}  // namespace
}  // namespace st
