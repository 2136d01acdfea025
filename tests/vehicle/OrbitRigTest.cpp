// The touch-orbit rig: swipes become the rig's angles, the rig follows the car within its
// pitch range, and it drifts while nobody swipes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/input/InputEventSource.h"
#include "platform/input/InputSystem.h"
#include "platform/window/SdlInputTranslator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "vehicle/CameraFollowScript.h"
#include "vehicle/FollowPlayer.h"

namespace st {
namespace {

float AngleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

// A car, the rig following it with its camera behind and above, the swipe script and its HUD.
class OrbitRig : public test::TestWorld {
protected:
    GameObject* car = nullptr;
    GameObject* hud = nullptr;
    FollowPlayer* rig = nullptr;
    Transform* lens = nullptr;
    CameraFollowScript* swipe = nullptr;
    InputSystem* input = nullptr;

    void Build(float damping = 1000, int low = -90, int high = 90, Vec3 carAt = Vec3(0), float carYaw = 0) {
        input = rt->system<InputSystem>();
        car = Make("Car");
        car->transform().SetPositionAndRotation(carAt, EulerToQuat(Vec3(0, carYaw, 0)));
        GameObject* r = Make("OrbitRig");
        r->SetActive(false);
        rig = r->AddComponent<FollowPlayer>();
        rig->player = &car->transform();
        rig->damping = damping;
        rig->low = low;
        rig->high = high;
        lens = &Make("RigCamera", r)->transform();
        lens->SetLocalPosition(Vec3(0, 0, -10));
        hud = Make("Hud");
        swipe = Make("Swipe")->AddComponent<CameraFollowScript>();
        swipe->Canvas = hud;
        r->SetActive(true);
        rt->Step();
    }
    void TearDown() override {
        Screen::SetSize(1920, 1080);
        TestWorld::TearDown();
    }
    // One finger landing, moving through the points (a frame each) and lifting.
    void Swipe(Vec2 from, const std::vector<Vec2>& through, int finger = 1) {
        input->FingerDown(finger, from);
        rt->Step();
        Vec2 last = from;
        for (Vec2 p : through) {
            input->FingerMove(finger, p);
            rt->Step();
            last = p;
        }
        input->FingerUp(finger, last);
        rt->Step();
    }
    float RigYaw() const { return rig->transform().eulerAngles().y; }
};

TEST_F(OrbitRig, ASwipeTurnsTheRigByItsShareOfTheScreen) {
    const struct {
        const char* name;
        int width, height;
        Vec2 from;
        std::vector<Vec2> through;
        float xAngle, yAngle;
    } cases[] = {
        {"across the whole width", 1920, 1080, {0, 540}, {{1920, 540}}, 180, 0},
        {"a quarter to the left", 1920, 1080, {960, 540}, {{480, 540}}, -45, 0},
        {"half the height up", 1920, 1080, {960, 0}, {{960, 540}}, 0, -45},
        {"diagonally down and right", 1920, 1080, {100, 900}, {{580, 630}}, 45, 22.5f},
        // Each move measures from where the finger landed, not from the previous frame.
        {"in several moves", 1920, 1080, {0, 540}, {{480, 540}, {720, 540}, {960, 540}}, 90, 0},
        {"on a smaller screen", 1000, 500, {0, 0}, {{500, 250}}, 90, -45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->NewScene("rig");
        Screen::SetSize(c.width, c.height);
        Build();
        Swipe(c.from, c.through);
        EXPECT_NEAR(swipe->xAngle, c.xAngle, 1e-3f);
        EXPECT_NEAR(swipe->yAngle, c.yAngle, 1e-3f);
        EXPECT_EQ(swipe->firstpoint, Vec3(c.from, 0));
        EXPECT_EQ(swipe->secondpoint, Vec3(c.through.back(), 0));
        // The rig's offset is (pitch, yaw) = (yAngle, xAngle).
        EXPECT_NEAR(rig->offset.x, c.yAngle, 1e-3f);
        EXPECT_NEAR(rig->offset.y, c.xAngle, 1e-3f);
    }
}

TEST_F(OrbitRig, ANewSwipeCarriesOnFromThePreviousOneAndOverridesTheDrift) {
    Build(1000, -90, 90, Vec3(0), 30);
    Swipe({0, 540}, {{480, 540}});  // +45
    rt->StepFrames(40);             // nobody touches: the rig drifts 2 degrees
    EXPECT_NEAR(rig->offset.y, 45 + 40 * CameraFollowScript::kDriftPerFrame, 1e-3f);
    input->FingerDown(1, {1000, 540});
    rt->Step();
    input->FingerMove(1, {1480, 540});  // another +45
    rt->Step();
    EXPECT_NEAR(swipe->xAngle, 90, 1e-3f);
    EXPECT_NEAR(rig->offset.y, 90, 1e-3f);
    // The rig turned onto the car's heading plus the swipe.
    EXPECT_NEAR(RigYaw(), 120, 1e-2f);
}

TEST_F(OrbitRig, APitchSwipeBeyondTheRangeIsClampedByTheRigOnly) {
    Build(1000, -10, 40);
    Swipe({960, 1080}, {{960, 0}});  // down the whole height: +90
    EXPECT_NEAR(swipe->yAngle, 90, 1e-3f);
    EXPECT_FLOAT_EQ(rig->offset.x, 40);
    EXPECT_NEAR(rig->transform().eulerAngles().x, 40, 1e-2f);
    // The next swipe goes on from the unclamped 90: half the height up still leaves it above the range.
    Swipe({960, 540}, {{960, 1080}});
    EXPECT_NEAR(swipe->yAngle, 45, 1e-3f);
    EXPECT_FLOAT_EQ(rig->offset.x, 40);
    Swipe({960, 0}, {{960, 1080}});
    EXPECT_NEAR(swipe->yAngle, -45, 1e-3f);
    EXPECT_FLOAT_EQ(rig->offset.x, -10);
}

TEST_F(OrbitRig, WithoutALoneFingerOffTheHudTheRigDrifts) {
    enum Who { Nobody, TwoFingers, OverTheHud, SceneInControl };
    const struct {
        const char* name;
        Who who;
    } cases[] = {{"nobody touches", Nobody},
                 {"two fingers", TwoFingers},
                 {"a finger on a button", OverTheHud},
                 {"the scene has control", SceneInControl}};
    constexpr int kFrames = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->NewScene("rig");
        Build();
        GameObject* canvas = Make("Ui");
        canvas->AddComponent<Canvas>();
        GameObject* gas = Make("Gas", canvas);
        auto* rect = gas->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = {800, 300};  // pixels 0..800 x 0..300 from the bottom left
        gas->AddComponent<Image>();
        gas->AddComponent<Button>();
        hud->SetActive(false);
        rt->Step();
        const float before = rig->offset.y;

        swipe->isInControl = c.who == SceneInControl;
        const Vec2 start = c.who == OverTheHud ? Vec2(100, 100) : Vec2(900, 600);
        if (c.who != Nobody) input->FingerDown(1, start);
        if (c.who == TwoFingers) input->FingerDown(2, {1500, 200});
        for (int i = 0; i < kFrames; ++i) {
            if (c.who != Nobody) input->FingerMove(1, start + Vec2(20.0f * static_cast<float>(i + 1), 0));
            rt->Step();
        }
        EXPECT_FLOAT_EQ(swipe->xAngle, 0);
        EXPECT_NEAR(rig->offset.y, before + kFrames * CameraFollowScript::kDriftPerFrame, 1e-3f);
        EXPECT_TRUE(hud->activeSelf());
    }
}

TEST_F(OrbitRig, AFingerSlidingOffAButtonStartsItsSwipeThereWithoutAJump) {
    Build();
    Swipe({0, 540}, {{480, 540}});  // the rig at +45
    GameObject* canvas = Make("Ui");
    canvas->AddComponent<Canvas>();
    GameObject* gas = Make("Gas", canvas);
    auto* rect = gas->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {400, 200};
    gas->AddComponent<Image>();
    rt->Step();

    input->FingerDown(1, {100, 100});  // on the button
    rt->Step();
    input->FingerMove(1, {300, 100});  // still on it
    rt->Step();
    EXPECT_FLOAT_EQ(swipe->xAngle, 45);
    EXPECT_TRUE(hud->activeSelf());
    input->FingerMove(1, {960, 100});  // off it: the swipe starts here
    rt->Step();
    EXPECT_NEAR(swipe->xAngle, 45, 1e-3f);
    EXPECT_EQ(swipe->firstpoint, Vec3(960, 100, 0));
    EXPECT_FALSE(hud->activeSelf());
    input->FingerMove(1, {1440, 100});
    rt->Step();
    EXPECT_NEAR(swipe->xAngle, 90, 1e-3f);
    EXPECT_NEAR(rig->offset.y, 90, 1e-3f);
}

TEST_F(OrbitRig, TheRigFollowsTheCarAndTurnsAtItsDampingRate) {
    Build(0, -90, 90, Vec3(5, 1, -3), 90);
    swipe->SetEnabled(false);  // no drift: the rig alone
    // Damping 0: the rig keeps its rotation, but it is carried along and loses any roll.
    rig->transform().SetRotation(EulerToQuat(Vec3(0, 10, 30)));
    rig->offset = Vec3(10, 20, 7);
    rt->Step();
    EXPECT_EQ(rig->transform().position(), Vec3(5, 1, -3));
    EXPECT_NEAR(rig->transform().eulerAngles().y, 10, 1e-2f);
    EXPECT_NEAR(AngleBetween(rig->transform().rotation(), EulerToQuat(Vec3(0, 10, 0))), 0, 1e-2f);
    EXPECT_EQ(rig->offset.z, 0);
    EXPECT_NEAR(glm::distance(rig->playerRotation, Vec3(10, 110, 0)), 0, 1e-3f);
    // The camera child orbits with the rig, 10 units behind it.
    EXPECT_NEAR(glm::distance(lens->position(), Vec3(5, 1, -3)), 10, 1e-4f);

    // Some damping: each frame turns a damping x frame time share of the way.
    rig->damping = 3;
    const Quat goal = EulerToQuat(rig->playerRotation);
    const float before = AngleBetween(rig->transform().rotation(), goal);
    rt->Step();
    const float k = 3 * Time::smoothDeltaTime();
    ASSERT_GT(k, 0);
    ASSERT_LT(k, 1);
    EXPECT_NEAR(AngleBetween(rig->transform().rotation(), goal), before * (1 - k), 0.05f);
    rt->StepFrames(600);
    EXPECT_NEAR(AngleBetween(rig->transform().rotation(), goal), 0, 0.05f);

    car->transform().SetPosition(Vec3(50, 2, 8));
    rt->Step();
    EXPECT_EQ(rig->transform().position(), Vec3(50, 2, 8));
}

TEST_F(OrbitRig, ThePitchOffsetStaysInItsRange) {
    const struct {
        int low, high;
        float pitch, kept;
        bool warned;
    } cases[] = {{-10, 40, 25, 25, false},
                 {-10, 40, 90, 40, false},
                 {-10, 40, -30, -10, false},
                 {5, 5, -30, 5, false},
                 {40, -10, 90, 40, true}};  // given upside down: read the right way round
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " at " << c.pitch);
        rt->NewScene("rig");
        Log::ClearMemory();
        Build(1000, c.low, c.high);
        rig->offset.x = c.pitch;
        rt->StepFrames(3);
        EXPECT_FLOAT_EQ(rig->offset.x, c.kept);
        EXPECT_EQ(Log::Count("is above high"), c.warned ? 1u : 0u);
    }
}

TEST_F(OrbitRig, TheRigRunsTheGameAtNormalSpeedAndSurvivesWithoutACar) {
    Time::SetTimeScale(0.25f);
    Build();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    rig->player = nullptr;
    rt->Destroy(car);
    rt->StepFrames(5);
    EXPECT_EQ(Log::Count("no player to follow"), 1u);
    // Without a rig the swipe script says so once and does nothing.
    rt->Destroy(&rig->gameObject());
    rt->Step();
    input->FingerDown(1, {0, 0});
    rt->StepFrames(3);
    EXPECT_EQ(Log::Count("no FollowPlayer rig"), 1u);
}

// Stands in for the window's event queue: the SDL events given to it go through the window's
// translator in the next input phase.
class QueuedSdlEvents : public InputEventSource {
public:
    std::vector<SDL_Event> queue;
    SdlInputTranslator translator;
    void Pump(InputSystem& in) override {
        for (const SDL_Event& e : queue) translator.Apply(e, in);
        queue.clear();
    }
    void Finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 77;
        e.tfinger.x = x;
        e.tfinger.y = y;
        queue.push_back(e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        queue.push_back(e);
    }
};

TEST_F(OrbitRig, ATouchDragMovesTheOrbitRig) {
    const struct {
        const char* name;
        bool mouse;
    } cases[] = {{"a finger on the touch screen", false}, {"the mouse", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt->NewScene("rig");
        Build(1000, -90, 90, Vec3(0), 0);
        QueuedSdlEvents events;
        events.translator.SetSizes({1920, 1080}, {1920, 1080});
        input->SetEventSource(&events);
        const Vec3 cameraBefore = lens->position();

        // Land mid-screen and drag a quarter of the width to the right and a ninth of the height up.
        if (c.mouse) events.Mouse(SDL_MOUSEBUTTONDOWN, 960, 540);
        else events.Finger(SDL_FINGERDOWN, 0.5f, 0.5f);
        rt->Step();
        for (int i = 1; i <= 4; ++i) {
            if (c.mouse) events.Mouse(SDL_MOUSEMOTION, 960 + 120 * i, 540 - 30 * i);
            else events.Finger(SDL_FINGERMOTION, 0.5f + 0.0625f * static_cast<float>(i), 0.5f - 0.027777778f * static_cast<float>(i));
            rt->Step();
        }
        if (c.mouse) events.Mouse(SDL_MOUSEBUTTONUP, 1440, 420);
        else events.Finger(SDL_FINGERUP, 0.75f, 0.3888889f);
        rt->StepFrames(2);
        input->SetEventSource(nullptr);

        EXPECT_NEAR(swipe->xAngle, 45, 1e-2f);
        EXPECT_NEAR(swipe->yAngle, -10, 1e-2f);
        // One frame of drift since the finger left.
        EXPECT_NEAR(RigYaw(), 45 + CameraFollowScript::kDriftPerFrame, 1e-2f);
        // The camera swung round the car, staying at its distance.
        EXPECT_GT(glm::distance(lens->position(), cameraBefore), 5);
        EXPECT_NEAR(glm::distance(lens->position(), Vec3(0)), 10, 1e-3f);
    }
}

}  // namespace
}  // namespace st
