/*
 * Feeds finger events to the touch control and checks the steering, throttle and handbrake it
 * derives and hands to the car. Events given to InputSystem take effect at the next rt->Step, so a
 * test steps after each one it wants handled by itself. Swiping sets h from the change of
 * position, while holding a finger down ramps accels, which moves on physics steps. Tests that
 * need a driving car build the track and car before the control.
 */
#include "race/CarUserControl.h"

#include "RaceWorld.h"
#include "platform/input/EnhancedTouchSupport.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Text.h"

namespace st {
namespace {

class TouchSteering : public test::RaceWorld {
protected:
    // Without a car the control sits on a bare object, which is enough for the swipe tests. With
    // one it shares the car's object.
    CarUserControl* MakeControl(CarController* car = nullptr) {
        GameObject* go = car ? &car->gameObject() : Make("Player");
        auto* u = go->AddComponent<CarUserControl>();
        GameObject* label = Make("SteerAmountText");
        text = label->AddComponent<Text>();
        u->SteerAmountText = text;
        return u;
    }
    Text* text = nullptr;
};

// The worked values: 100 times the change of the normalized x between two movement events.
TEST_F(TouchSteering, ASwipeSteersByTheChangeOfTheNormalizedPosition) {
    // The x used is x divided by the length of (x, y). From (500, 1000) to (510, 1000) it goes
    // from 0.44721 to 0.45433, and 100 times the difference is 0.7112. That is why a purely
    // vertical move also steers: y from 1000 to 1010 lowers the normalized x and gives -0.3553.
    const struct {
        Vec2 from, to;
        float h;
    } cases[] = {{{500, 1000}, {510, 1000}, 0.7112f},
                 {{500, 1000}, {600, 1000}, 6.7282f},
                 {{500, 1000}, {500, 1010}, -0.3553f},
                 {{540, 400}, {545, 400}, 0.2613f}};
    CarUserControl* u = MakeControl();
    rt->Step();
    InputSystem* in = InputSystem::Get();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        in->FingerDown(1, c.from);
        rt->Step();
        in->FingerMove(1, c.to);
        rt->Step();
        EXPECT_NEAR(u->h, c.h, 5e-4f);
        EXPECT_NEAR(std::stof(text->text), u->h, 1e-6f) << "the label shows h";
        // The finger stops: one more movement event at the same place sets h to 0.
        rt->Step();
        EXPECT_EQ(u->h, 0.0f);
        // Lifting the finger ends the swipe, so the next case starts from its own position.
        in->FingerUp(1, c.to);
        rt->Step();
    }
    EXPECT_TRUE(EnhancedTouchSupport::enabled());
}

TEST_F(TouchSteering, ASteadySwipeOverSeveralFramesSteersEachFrameAndStopsWithTheFinger) {
    CarUserControl* u = MakeControl();
    rt->Step();
    InputSystem* in = InputSystem::Get();
    in->FingerDown(1, {640, 300});
    rt->Step();
    float last = 0;
    for (int i = 1; i <= 3; ++i) {
        // The steps are equal in pixels but not once normalized: x goes 0.9055, 0.8944, 0.8815,
        // 0.8662, so h is about -1.1, -1.3 and -1.5. A value left over from the frame before would
        // therefore show up as equal.
        in->FingerMove(1, {640.0f - 40.0f * static_cast<float>(i), 300});
        rt->Step();
        EXPECT_LT(u->h, 0.0f) << "frame " << i;
        EXPECT_NE(u->h, last) << "each frame's movement is a sample of its own";
        last = u->h;
    }
    rt->Step();
    EXPECT_EQ(u->h, 0.0f) << "the finger stopped";
}

TEST_F(TouchSteering, AMovementAfterTheDeltaEndedMeasuresFromZero) {
    CarUserControl* u = MakeControl();
    rt->Step();
    InputSystem* in = InputSystem::Get();
    in->FingerDown(1, {500, 1000});
    rt->Step();
    in->FingerMove(1, {510, 1000});
    rt->Step();
    in->FingerUp(1, {510, 1000});
    rt->Step();
    EXPECT_EQ(u->startTouchPosition.x, 0.0f) << "the delta's cancel resets the reference";
    EXPECT_FALSE(u->pressed);
    // Calling the sample by hand as a movement event would: measured from x = 0.
    u->OnStartTouchDelta({});
    // The last position (510, 1000) normalizes to 0.45433, and with a reference of 0 the whole of
    // it counts as movement.
    EXPECT_NEAR(u->h, 45.433f, 0.01f);
}

TEST_F(TouchSteering, AHeldFingerRampsTheThrottleOverAHundredStepsAndTheHandbrakeHoldsAtZero) {
    BuildTrack();
    CarController* car = MakeCar("Player", "Player");
    CarUserControl* u = MakeControl(car);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(u->accels, 0.0f);
    EXPECT_TRUE(u->handbrake) << "before the first touch the car is held";
    EXPECT_EQ(car->m_WheelColliders[2]->brakeTorque(), std::numeric_limits<float>::max());
    EXPECT_EQ(glm::length(car->gameObject().GetComponent<Rigidbody>()->velocity()) < 0.05f, true);

    InputSystem* in = InputSystem::Get();
    in->FingerDown(1, {900, 500});
    // Waits for the hold to register instead of assuming how long that takes, and gives up after
    // 60 frames so a failure can't hang the test.
    for (int i = 0; i < 60 && !u->pressed; ++i) rt->Step();
    ASSERT_TRUE(u->pressed) << "the hold turns the throttle on";
    // The ramp may already have begun by the time pressed is seen, so growth is measured from
    // here.
    const float start = u->accels;
    rt->StepSeconds(1.0f);  // 50 physics steps
    // 50 steps of 0.01 make 0.5; the tolerance allows for two steps of difference.
    EXPECT_NEAR(u->accels - start, 0.5f, 0.021f);
    rt->StepSeconds(1.2f);
    // After 2.2 s, or 110 steps, the ramp has passed its hundred and must rest at exactly 1.
    EXPECT_EQ(u->accels, 1.0f);
    EXPECT_FALSE(u->handbrake);
    EXPECT_EQ(car->m_WheelColliders[2]->brakeTorque(), 0.0f);
    EXPECT_GT(car->CurrentSpeed(), 5.0f);

    in->FingerUp(1, {900, 500});
    rt->Step();
    EXPECT_FALSE(u->pressed);
    rt->StepSeconds(1.0f);
    // Letting go doesn't cut the throttle: it runs down at the rate it rose, and the handbrake
    // returns once it reaches 0.
    EXPECT_NEAR(u->accels, 0.5f, 0.03f);
    rt->StepSeconds(1.2f);
    EXPECT_EQ(u->accels, 0.0f);
    EXPECT_TRUE(u->handbrake);
}

TEST_F(TouchSteering, DisablingStopsTouchHandlingAndTheCallsToMove) {
    BuildTrack();
    CarController* car = MakeCar("Player", "Player");
    CarUserControl* u = MakeControl(car);
    rt->Step();
    u->SetEnabled(false);
    // The finger goes down after the control is disabled and stays down for a second, long enough
    // to ramp accels to about 0.5 if touches were still handled.
    InputSystem::Get()->FingerDown(1, {900, 500});
    rt->StepSeconds(1);
    EXPECT_FALSE(u->pressed);
    EXPECT_EQ(u->accels, 0.0f);
}

TEST_F(TouchSteering, BumpingACarSlowsThisOneAndGivesTheOther30Or31) {
    BuildTrack();
    CarController* player = MakeCar("Player", "Player");
    CarController* ai = MakeCar("CARAIRed", "AICar", 0, 20);
    CarUserControl* u = MakeControl(player);
    rt->Step();
    std::set<float> seen;
    for (int i = 0; i < 40; ++i) {
        // Reset on each pass, so every collision starts from 60 and 50 and the slowdown doesn't
        // add up.
        player->m_Topspeed = 60;
        ai->m_Topspeed = 50;
        Collision c;
        c.gameObject = &ai->gameObject();
        c.rigidbody = ai->gameObject().GetComponent<Rigidbody>();
        u->OnCollisionEnter(c);
        EXPECT_FLOAT_EQ(player->m_Topspeed, 50.0f);
        seen.insert(ai->m_Topspeed);
    }
    EXPECT_EQ(seen, (std::set<float>{30, 31}));
    // Something tagged as a car without a controller changes nothing.
    GameObject* prop = Make("Prop");
    // The tag matches but there is no CarController behind it, so the tag alone must not be enough
    // to slow the player.
    prop->tag = "AICar";
    Collision c;
    c.gameObject = prop;
    player->m_Topspeed = 60;
    u->OnCollisionEnter(c);
    EXPECT_EQ(player->m_Topspeed, 60.0f);
}

}  // namespace
}  // namespace st
