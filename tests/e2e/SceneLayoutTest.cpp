// The committed scenes as laid out on real screen sizes: no control under the bottom banner ad,
// the driving controls thumb-sized and apart, the clear panel beside the rectangle ad; at the
// finish the car and the dancer stand on the road in the finish camera's view; the free ride
// draws one camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "level/AnimationsManager.h"
#include "platform/ads/AdSize.h"
#include "platform/core/GameObject.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "track/TrackBuilder.h"

namespace st {
namespace {

struct ScreenSize {
    int w, h;
};
// 16:9 from the smallest phones the banner takes a fifteenth of, wide phones, 4:3 tablets.
constexpr ScreenSize kScreens[] = {{1920, 1080}, {1280, 720}, {854, 480}, {2340, 1080}, {1024, 768}, {2048, 1536}};
// Where the rectangle ad (fixed screen pixels) still leaves room for a panel beside it.
constexpr ScreenSize kRectScreens[] = {{1920, 1080}, {1280, 720}, {2340, 1080}};
const char* const kScenes[][2] = {
    {"menu.json", "1"}, {"levels.json", "2"}, {"freestunt.json", "3"}, {"race.json", "4"}};

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const UiRect& r) {
    return "[" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + " .. " + std::to_string(r.max.x) +
           ", " + std::to_string(r.max.y) + "]";
}

class SceneLayout : public test::TestWorld {
protected:
    void TearDown() override {
        Screen::SetSize(1920, 1080);
        TestWorld::TearDown();
    }
    void Load(const std::string& file, int buildIndex) {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + file, buildIndex));
    }
    // Every object of the loaded scene, inactive ones included.
    std::vector<GameObject*> All() {
        std::vector<GameObject*> out;
        std::vector<GameObject*> open = rt->activeScene().roots();
        while (!open.empty()) {
            GameObject* go = open.back();
            open.pop_back();
            out.push_back(go);
            for (Transform* c : go->transform().children()) open.push_back(&c->gameObject());
        }
        return out;
    }
    // The clear panel where it comes to rest when shown (it waits off-screen until then).
    void RestClearPanel() {
        for (GameObject* go : All())
            if (auto* a = go->GetComponent<AnimationsManager>())
                for (RectTransform* r : {a->levelClearPanel.get(), a->levelClearContent.get()})
                    if (r) r->anchoredPosition = Vec2(a->zeroVector.x, a->zeroVector.y);
    }
    UiRect RectOf(const std::string& path) {
        GameObject* go = rt->Find(path);
        EXPECT_TRUE(go) << path;
        return go ? go->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
};

TEST_F(SceneLayout, NoButtonOrReadoutLiesUnderTheBottomBanner) {
    for (auto [file, index] : kScenes) {
        Load(file, std::stoi(index));
        RestClearPanel();
        const bool gameplay = std::string(file) != "menu.json";
        for (ScreenSize s : kScreens) {
            Screen::SetSize(s.w, s.h);
            const float banner = static_cast<float>(AdSize::AnchoredAdaptiveFullWidth().height);
            std::vector<std::string> covered;
            for (GameObject* go : All()) {
                const bool readout = gameplay && go->path() == "Canvas/GamePlayPanel/SpeedBox";
                if (!go->GetComponent<Button>() && !readout) continue;
                const UiRect r = go->GetComponent<RectTransform>()->ScreenRect();
                if (r.min.y < banner) covered.push_back(go->path() + " " + Describe(r));
            }
            EXPECT_TRUE(covered.empty()) << file << " at " << s.w << "x" << s.h << ", banner " << banner
                                         << " px:\n" << testing::PrintToString(covered);
        }
    }
}

TEST_F(SceneLayout, DrivingControlsAreThumbSizedAndApart) {
    const char* const thumbs[] = {"Canvas/DrivingCanvas/Left", "Canvas/DrivingCanvas/Right",
                                  "Canvas/DrivingCanvas/Brake", "Canvas/DrivingCanvas/Gas",
                                  "Canvas/DrivingCanvas/Handbrake", "Canvas/DrivingCanvas/Nitro"};
    for (auto [file, index] : kScenes) {
        if (std::string(file) == "menu.json") continue;
        Load(file, std::stoi(index));
        // Everything on screen together while driving: the HUD's and the driving canvas's
        // buttons, the jump pair (shown in the air) and the speed readout.
        std::vector<GameObject*> shown{rt->Find("Canvas/GamePlayPanel/SpeedBox")};
        for (GameObject* go : All())
            if (go->GetComponent<Button>() && (go->path().starts_with("Canvas/GamePlayPanel/") ||
                                               go->path().starts_with("Canvas/DrivingCanvas/")))
                shown.push_back(go);
        ASSERT_GE(shown.size(), std::size(thumbs) + 1) << file;
        for (ScreenSize s : kScreens) {
            Screen::SetSize(s.w, s.h);
            // A thumb's worth: a tenth of the screen height on either side, whatever the aspect.
            for (const char* t : thumbs) {
                const UiRect r = RectOf(t);
                EXPECT_GE(std::min(r.size().x, r.size().y), 0.1f * static_cast<float>(s.h))
                    << file << " " << t << " at " << s.w << "x" << s.h;
            }
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const UiRect a = shown[i]->GetComponent<RectTransform>()->ScreenRect();
                    const UiRect b = shown[j]->GetComponent<RectTransform>()->ScreenRect();
                    EXPECT_FALSE(Overlap(a, b)) << file << " at " << s.w << "x" << s.h << ": " << shown[i]->path()
                                                << " " << Describe(a) << " and " << shown[j]->path() << " "
                                                << Describe(b);
                }
        }
    }
}

TEST_F(SceneLayout, TheClearPanelStaysOutOfTheRectangleAd) {
    Load("levels.json", 2);
    RestClearPanel();
    for (ScreenSize s : kRectScreens) {
        Screen::SetSize(s.w, s.h);
        const AdSize ad = AdSize::MediumRectangle();
        const UiRect corner{{static_cast<float>(s.w - ad.width), static_cast<float>(s.h - ad.height)},
                            {static_cast<float>(s.w), static_cast<float>(s.h)}};
        std::vector<GameObject*> parts{rt->Find("Canvas/LevelClearPanel/Frame")};
        for (GameObject* go : All())
            if (go->GetComponent<Button>() && go->path().starts_with("Canvas/LevelClearPanel/")) parts.push_back(go);
        for (GameObject* go : parts) {
            ASSERT_TRUE(go);
            const UiRect r = go->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_FALSE(Overlap(r, corner)) << go->path() << " " << Describe(r) << " at " << s.w << "x" << s.h;
            EXPECT_GE(r.min.y, static_cast<float>(AdSize::AnchoredAdaptive(s.w).height)) << go->path();
        }
    }
}

// The road top under a point, from the level's road slabs (unit boxes scaled and turned).
std::optional<float> RoadTopUnder(GameObject& levelRoot, const Vec3& p) {
    std::optional<float> top;
    Transform* roadNode = levelRoot.transform().Find("Track/Road");
    if (!roadNode) return top;
    GameObject* road = &roadNode->gameObject();
    for (Transform* slab : road->transform().children()) {
        if (!slab->gameObject().GetComponent<BoxCollider>()) continue;
        const Vec3 local = slab->InverseTransformPoint(p);
        if (std::abs(local.x) > 0.5f || std::abs(local.z) > 0.5f) continue;
        const float y = slab->TransformPoint(Vec3(local.x, 0.5f, local.z)).y;
        top = top ? std::max(*top, y) : y;
    }
    return top;
}

TEST_F(SceneLayout, AtTheFinishTheCarAndTheDancerStandOnTheRoadInTheCamerasView) {
    Load("levels.json", 2);
    Screen::SetSize(1280, 720);
    // The dancer's feet: the lowest point of its leg capsules (the mesh is two units tall).
    GameObject* dancer = rt->Find("DancingCharacter");
    ASSERT_TRUE(dancer);
    for (const char* leg : {"DancingCharacter/Body/LegL/Limb", "DancingCharacter/Body/LegR/Limb"}) {
        Transform& limb = rt->Find(leg)->transform();
        const float feet = limb.position().y - limb.lossyScale().y - dancer->transform().position().y;
        EXPECT_NEAR(feet, 0.0f, 0.03f) << leg;
    }

    const char* const roots[] = {"Level1", "Level2", "Level3", "Difficult1", "Difficult2", "Difficult3"};
    for (const char* name : roots) {
        const std::string root = std::string("Level/LevelRoots/") + name;
        GameObject* level = rt->Find(root);
        // The track builder lays the road and moves the spots when a level comes on.
        ASSERT_TRUE(level->GetComponent<TrackBuilder>()->Build()) << root;
        Transform* end = &rt->Find(root + "/FinishPoint")->transform();
        ASSERT_EQ(end->childCount(), 3u) << root;
        Transform* carSpot = end->GetChild(0);
        Transform* dancerSpot = end->GetChild(1);
        Transform* cameraSpot = end->GetChild(2);

        // Parked there with its wheel colliders off, every car's wheels hang at full travel.
        for (Transform* car : rt->Find("Cars")->transform().children()) {
            for (const char* w : {"Wheels/FL", "Wheels/FR", "Wheels/RL", "Wheels/RR"}) {
                GameObject* wheel = rt->Find(car->gameObject().path() + "/" + w);
                ASSERT_TRUE(wheel) << car->gameObject().name << " " << w;
                const auto* wc = wheel->GetComponent<WheelCollider>();
                ASSERT_TRUE(wc);
                const Vec3 hub =
                    wheel->transform().localPosition() + wc->center() - Vec3(0, wc->suspensionDistance(), 0);
                const Vec3 tyre = carSpot->TransformPoint(hub - Vec3(0, wc->radius(), 0));
                const auto road = RoadTopUnder(*level, tyre);
                ASSERT_TRUE(road) << root << ": " << car->gameObject().name << " " << w << " is off the road";
                EXPECT_NEAR(tyre.y, *road, 0.06f) << root << " " << car->gameObject().name << " " << w;
            }
        }
        const auto under = RoadTopUnder(*level, dancerSpot->position());
        ASSERT_TRUE(under) << root << ": the dancer stands off the road";
        EXPECT_NEAR(dancerSpot->position().y, *under, 0.02f) << root;
        const Vec3 apart = dancerSpot->position() - carSpot->position();
        const float beside = std::hypot(apart.x, apart.z);
        EXPECT_GT(beside, 1.8f) << root;  // clear of the car's side
        EXPECT_LT(beside, 5.0f) << root;

        // The finish camera, where its flight ends and at its final field of view.
        GameObject* camObj = rt->Find(root + "/FinishCamera");
        ASSERT_TRUE(camObj);
        auto* cam = camObj->GetComponent<Camera>();
        camObj->transform().SetPositionAndRotation(cameraSpot->position(), cameraSpot->rotation());
        cam->fieldOfView = 60;
        for (Vec3 p : {carSpot->position() + Vec3(0, 0.8f, 0), dancerSpot->position() + Vec3(0, 1.0f, 0),
                       dancerSpot->position() + Vec3(0, 1.9f, 0)}) {
            const Vec3 sp = cam->WorldToScreenPoint(p);
            EXPECT_GT(sp.z, 0) << root;
            EXPECT_TRUE(sp.x > 0.1f * 1280 && sp.x < 0.9f * 1280 && sp.y > 0.15f * 720 && sp.y < 0.9f * 720)
                << root << " shows " << p.x << "," << p.y << "," << p.z << " at " << sp.x << "," << sp.y;
        }
    }
}

TEST_F(SceneLayout, TheFreeRideDrawsOnlyItsOrbitCamera) {
    PrefStore::SetInt("Mode", 4);
    Load("freestunt.json", 3);
    rt->StepFrames(150);  // past the start of play
    RenderWorld* world = RenderWorld::Current();
    ASSERT_TRUE(world);
    std::vector<std::string> drawing;
    for (Camera* c : world->cameras())
        if (c->isActiveAndEnabled()) drawing.push_back(c->gameObject().path());
    EXPECT_EQ(drawing, std::vector<std::string>{"OrbitRig/OrbitCamera"});
    // The chase camera's object still runs, as the level controller and car manager expect.
    EXPECT_TRUE(rt->Find("DrivingCamera")->activeInHierarchy());
}

}  // namespace
}  // namespace st
