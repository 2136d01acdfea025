// The track kit: layouts read and checked with the scene, expanded into road, failure volumes
// and placed things when the level comes on, and the centre line on the level root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "support/RunBinary.h"
#include "track/LayoutFolder.h"
#include "support/TestWorld.h"
#include "track/FailureTrigger.h"
#include "track/TrackBuilder.h"
#include "track/TrackCentreLine.h"
#include "track/TrackFailureVolumes.h"
#include "track/TrackLayout.h"
#include "track/TrackPath.h"

namespace st {
namespace {
namespace fs = std::filesystem;

std::string sceneFor(const std::string& layoutPath, bool active = false) {
    return R"({"objects": [{"name": "Level", "active": )" + std::string(active ? "true" : "false") +
           R"(, "components": [{"type": "TrackBuilder", "layout": ")" + layoutPath +
           R"("}], "children": [{"name": "StartPoint"}, {"name": "FinishPoint", "children": [{"name": "CarSpot"},
           {"name": "DancerSpot"}, {"name": "CameraSpot"}]}, {"name": "FinishCamera"}]}]})";
}

// Every kind of piece, end to end.
const char* kEveryPiece = R"({ "width": 10, "railings": true, "pieces": [
    { "kind": "straight", "length": 40 },
    { "kind": "ramp", "length": 20, "rise": 3 },
    { "kind": "ramp", "length": 20, "rise": -3 },
    { "kind": "kicker", "length": 12, "rise": 2 },
    { "kind": "gap", "length": 12, "drop": 2 },
    { "kind": "landing", "length": 30 },
    { "kind": "kicker", "length": 14, "rise": 3 },
    { "kind": "gap", "length": 10, "rise": 1 },
    { "kind": "landing", "length": 30 },
    { "kind": "curve", "angle": 60, "radius": 40 },
    { "kind": "curve", "angle": -60, "radius": 40 },
    { "kind": "bank", "angle": 90, "radius": 35, "bank": 18 },
    { "kind": "halfpipe", "length": 40, "wallHeight": 4 },
    { "kind": "tube", "length": 40 },
    { "kind": "straight", "length": 30 },
    { "kind": "loop", "radius": 10 },
    { "kind": "straight", "length": 30 },
    { "kind": "moving", "length": 20, "travel": [3, 0, 0] },
    { "kind": "tilting", "length": 20, "tilt": 6 },
    { "kind": "hammer", "length": 30 },
    { "kind": "bridge", "length": 40 },
    { "kind": "water", "length": 30 },
    { "kind": "planks", "length": 30, "planks": 3 },
    { "kind": "straight", "length": 60 } ],
  "items": [
    { "kind": "checkpoint", "name": "CheckPoint1", "s": 30 },
    { "kind": "coins", "s": 10, "count": 4, "spacing": 5, "lateral": 2 },
    { "kind": "refill", "s": 60 },
    { "kind": "speedcamera", "s": 80 },
    { "kind": "gates", "name": "Gate", "s": 20, "count": 2, "spacing": 10 } ] })";

class TrackBuilderTest : public test::TestWorld {
protected:
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    TrackBuilder* Load(const std::string& layout, bool active = false) {
        rt->ReplaceScene(SceneLoader::LoadText(sceneFor(folder.Write("layout.json", layout), active), "test.json", 2));
        GameObject* level = rt->Find("Level");
        return level ? level->GetComponent<TrackBuilder>() : nullptr;
    }
    std::string LoadError(const std::string& layout, const std::string& named = "levels/layout.json") {
        folder.Write("layout.json", layout);
        try {
            SceneLoader::LoadText(sceneFor(named), "test.json", 2);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
    test::LayoutFolder folder;
    const test::TempDir& dir = folder.dir;
    const fs::path& root_ = folder.root;
};

// A scene names its layout under the assets folder; a name that leads out of it (up, absolute,
// through a link) fails the load instead of reading a file elsewhere on the machine. (A file the
// player gives with `--level` may lie anywhere: LevelOptionTest.)
TEST_F(TrackBuilderTest, ALayoutNamedByAScenePointingOutOfTheAssetsFolderIsRefused) {
    const std::string fine = R"({"pieces": [{"kind": "straight", "length": 60}]})";
    Write(dir.path / "outside.json", fine);
    fs::create_symlink(dir.path / "outside.json", root_ / "levels/link.json");
    fs::create_directory_symlink(dir.path, root_ / "elsewhere");
    for (const std::string& named :
         {std::string("../outside.json"), std::string("levels/../../outside.json"), dir / "outside.json",
          std::string("levels/link.json"), std::string("elsewhere/outside.json")}) {
        SCOPED_TRACE(named);
        const std::string msg = LoadError(fine, named);
        EXPECT_EQ(msg, "test.json: /objects/0/components/0/layout: \"" + named + "\" is outside the assets folder");
    }
    // The same layout inside the folder loads.
    EXPECT_EQ(LoadError(fine, "levels/../levels/layout.json"), "");
}

struct BadLayout {
    const char* name;
    const char* layout;
    const char* where;    // the JSON path named
    const char* problem;  // and the words of the problem
};
void PrintTo(const BadLayout& b, std::ostream* os) { *os << b.name; }

class TrackLayoutErrors : public TrackBuilderTest, public ::testing::WithParamInterface<BadLayout> {};

// A broken layout fails the scene load with one message naming the scene field, the layout
// file, the JSON path inside it and the problem.
TEST_P(TrackLayoutErrors, FailTheLoadNamingFilePathAndProblem) {
    const BadLayout& b = GetParam();
    const std::string msg = LoadError(b.layout);
    ASSERT_FALSE(msg.empty()) << "loaded";
    EXPECT_NE(msg.find("test.json: /objects/0/components/0/layout"), std::string::npos) << msg;
    EXPECT_NE(msg.find("layout.json: "), std::string::npos) << msg;
    EXPECT_NE(msg.find(b.where), std::string::npos) << msg;
    EXPECT_NE(msg.find(b.problem), std::string::npos) << msg;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TrackLayoutErrors,
    ::testing::Values(
        BadLayout{"UnknownPiece", R"({"pieces": [{"kind": "straight", "length": 10}, {"kind": "spiral", "length": 5}]})",
                  "/pieces/1/kind", "unknown piece \"spiral\""},
        BadLayout{"NegativeLength", R"({"pieces": [{"kind": "straight", "length": -10}]})", "/pieces/0/length",
                  "must be positive"},
        BadLayout{"MissingLength", R"({"pieces": [{"kind": "ramp", "rise": 2}]})", "/pieces/0/length", "is required"},
        BadLayout{"MissingHazard",
                  R"({"pieces": [{"kind": "straight", "length": 100}], "items": [{"kind": "hazard", "name": "NoSuchThing", "s": 20}]})",
                  "/items/0/name", "no hazard template \"NoSuchThing\""},
        BadLayout{"GapWithoutLanding",
                  R"({"pieces": [{"kind": "straight", "length": 100}, {"kind": "gap", "length": 10}, {"kind": "straight", "length": 50}]})",
                  "/pieces/1", "followed by a landing"},
        BadLayout{"GapThatCannotBeJumped",
                  R"({"pieces": [{"kind": "straight", "length": 100}, {"kind": "gap", "length": 10, "rise": 2}, {"kind": "landing", "length": 50}]})",
                  "/pieces/1", "cannot be jumped"},
        // A curve with a road of its own is as tight as that road allows, whatever the layout's width.
        BadLayout{"CurveTighterThanItsOwnRoad",
                  R"({"width": 12, "pieces": [{"kind": "straight", "length": 50}, {"kind": "curve", "angle": 90, "radius": 12, "width": 30}]})",
                  "/pieces/1/radius", "tighter than half the road's width"},
        BadLayout{"RouteOffTheRoad",
                  R"({"width": 12, "pieces": [{"kind": "straight", "length": 100}], "items": [{"kind": "route", "s": 50, "lateral": 8}]})",
                  "/items/0/lateral", "the route leaves the road"},
        BadLayout{"FinishOffTheRoad", R"({"pieces": [{"kind": "straight", "length": 100}], "finish": 400})", "/finish",
                  "must lie on the road"},
        BadLayout{"ItemBeyondTheEnd",
                  R"({"pieces": [{"kind": "straight", "length": 100}], "items": [{"kind": "coin", "s": 300}]})",
                  "/items/0/s", "beyond the end"},
        BadLayout{"UnknownKey", R"({"pieces": [{"kind": "straight", "length": 10, "lenght": 4}]})", "/pieces/0/lenght",
                  "unknown key"},
        BadLayout{"MalformedJson", R"({"pieces": [)", "line 1", "malformed JSON"}),
    [](const ::testing::TestParamInfo<BadLayout>& i) { return std::string(i.param.name); });

TEST_F(TrackBuilderTest, TheCentreLineIsOnTheRootFromTheLoadOnWithItsJumpsAndLoops) {
    TrackBuilder* b = Load(kEveryPiece);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->built());  // nothing heavy until the level comes on
    auto* line = b->gameObject().GetComponent<TrackCentreLine>();
    ASSERT_TRUE(line);
    EXPECT_FLOAT_EQ(line->startS, 20);
    EXPECT_NEAR(line->length(), b->path()->length(), 1e-3);
    ASSERT_EQ(line->rushes.size(), 3u);  // two gaps and the loop
    EXPECT_FALSE(line->rushes[0].loop);
    EXPECT_TRUE(line->rushes[2].loop);
    // The higher far side needs more speed than the lower one, and every jump a sane speed.
    EXPECT_GT(line->rushes[1].minSpeed(9.81f), line->rushes[0].minSpeed(9.81f));
    for (const auto& r : line->rushes) EXPECT_LT(r.minSpeed(9.81f), 200);
    // Lower gravity carries further: the moon needs less speed for the same gap.
    EXPECT_LT(line->rushes[0].minSpeed(7), line->rushes[0].minSpeed(9.81f));
    // The centre line is continuous: no step between samples longer than 2 m.
    for (size_t i = 1; i < line->samples.size(); ++i)
        ASSERT_LT(glm::length(line->samples[i].position - line->samples[i - 1].position), 2.0f) << i;
    // Bends are slower than straights.
    const auto& l = *b->parsed();
    const float bend = line->At(b->path()->span(9).s0 + 5).speed;
    const float straight = line->At(b->path()->span(0).s0 + 5).speed;
    EXPECT_LT(bend, straight);
    EXPECT_EQ(l.pieces.size(), 24u);
}

// Route points move the line the bot drives off the road's middle (out to a ball on open
// ground, say), straight from one point to the next; they place nothing on the road.
TEST_F(TrackBuilderTest, RoutePointsMoveTheBotsLineOffTheMiddleAndPlaceNothing) {
    TrackBuilder* b = Load(R"({"width": 80, "pieces": [{"kind": "straight", "length": 200}],
        "items": [{"kind": "route", "s": 100}, {"kind": "route", "s": 20}, {"kind": "route", "s": 40, "lateral": -18},
                  {"kind": "route", "s": 60, "lateral": -18}]})", true);
    ASSERT_TRUE(b && b->built());
    const auto* line = b->gameObject().GetComponent<TrackCentreLine>();
    ASSERT_TRUE(line);
    struct Case {
        float s, lateral;
    };
    // In any order in the file; on the middle before the first point and after the last.
    for (const Case& c : {Case{10, 0}, Case{20, 0}, Case{30, -9}, Case{50, -18}, Case{80, -9}, Case{150, 0}}) {
        const TrackFrame road = b->path()->At(line->startS + c.s);
        const TrackCentreLine::Sample a = line->At(line->startS + c.s);
        EXPECT_NEAR(glm::dot(a.position - road.position, road.right()), c.lateral, 0.05f) << "s " << c.s;
        EXPECT_NEAR(a.position.y, road.position.y, 1e-3f) << "s " << c.s;
    }
    // Headed along the way it runs: out to the left, then back.
    const float s0 = line->startS;
    EXPECT_LT(glm::dot(line->At(s0 + 30).forward, b->path()->At(s0 + 30).right()), -0.3f);
    EXPECT_GT(glm::dot(line->At(s0 + 80).forward, b->path()->At(s0 + 80).right()), 0.3f);
    // The bot finds its place on the moved line.
    EXPECT_NEAR(line->Nearest(line->At(s0 + 50).position), s0 + 50, 1);
    Transform* items = b->transform().Find("Track/Items");
    EXPECT_TRUE(!items || items->childCount() == 0);
}

// Everything the road should be, on every piece: road slabs tagged "Street", railings, and
// failure volumes under every stretch and beside it, reaching down far enough.
TEST_F(TrackBuilderTest, EveryPieceIsBuiltWithRoadAndFailureVolumesAllAlongIt) {
    TrackBuilder* b = Load(kEveryPiece, true);
    ASSERT_TRUE(b && b->built());
    Transform* road = b->transform().Find("Track/Road");
    Transform* fail = b->transform().Find("Track/Fail");
    ASSERT_TRUE(road && fail);
    int street = 0;
    for (Transform* t : road->children()) street += t->gameObject().tag == "Street";
    EXPECT_GT(street, 100);
    EXPECT_TRUE(b->transform().Find("Track/Road/P0_0_RailL"));
    EXPECT_TRUE(b->transform().Find("Track/Road/P12_WallL5"));  // half-pipe
    EXPECT_TRUE(b->transform().Find("Track/Road/P13_Ring0"));   // tube
    EXPECT_TRUE(b->transform().Find("Track/Road/P22_Plank2"));
    EXPECT_TRUE(b->transform().Find("Track/Road/P21_Water"));
    EXPECT_TRUE(b->transform().Find("Track/Items/CheckPoint1/RevivePoint"));
    EXPECT_TRUE(b->transform().Find("Track/Items/Gate1"));
    EXPECT_TRUE(b->transform().Find("Track/Finish"));

    // Is a world point inside any failure volume?
    std::vector<std::pair<Transform*, Vec3>> volumes;
    for (Transform* t : fail->children()) {
        ASSERT_TRUE(t->gameObject().GetComponent<FailureTrigger>());
        volumes.push_back({t, t->gameObject().GetComponent<BoxCollider>()->size()});
    }
    auto caught = [&](const Vec3& p) {
        for (auto& [t, size] : volumes) {
            const Vec3 local = glm::inverse(t->rotation()) * (p - t->position());
            if (std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2 && std::fabs(local.z) <= size.z / 2)
                return true;
        }
        return false;
    };
    const TrackPath& path = *b->path();
    for (float s = 0; s < path.length(); s += 2) {
        const TrackFrame f = path.At(s);
        if (path.layout().pieces.size() && f.piece >= 0 && path.layout().pieces[f.piece].kind == PieceKind::Loop) continue;
        const Vec3 level(f.position.x, f.position.y, f.position.z);
        const Vec3 side = glm::normalize(Vec3(f.right().x, 0, f.right().z));
        // Under the road, and beside it on both sides, at the depth a fall reaches.
        for (const Vec3 off : {Vec3(0), side * (f.width / 2 + 3), -side * (f.width / 2 + 3), side * (f.width / 2 + 12)}) {
            const Vec3 p = level + off - Vec3(0, TrackFailureVolumes::kBelow + 2.5f, 0);
            EXPECT_TRUE(caught(p)) << "s " << s << " offset " << off.x << "," << off.z;
        }
    }
    // Deep down, far away: the catch-all.
    EXPECT_TRUE(caught(path.frames().front().position + Vec3(60, -25, 0)));
}

// The spots the rest of the scene refers to are moved to the road: the finish point on the
// line at the finish, the car's spot on the road past it, the camera aimed at car and dancer.
TEST_F(TrackBuilderTest, TheFinishSpotsComeFromTheRoad) {
    TrackBuilder* b = Load(R"({"pieces": [{"kind": "straight", "length": 60}, {"kind": "curve", "angle": 90, "radius": 40},
                               {"kind": "straight", "length": 80}], "finish": 150})", true);
    ASSERT_TRUE(b && b->built());
    const TrackPath& path = *b->path();
    Transform* fp = b->transform().Find("FinishPoint");
    const TrackFrame f = path.At(path.finishS());
    EXPECT_LT(glm::length(fp->position() - f.position), 0.01f);
    const Vec3 car = fp->GetChild(0)->position();
    EXPECT_NEAR(car.y, f.position.y + b->parkedHeight, 0.05);
    EXPECT_LT(glm::length(Vec3(car.x, 0, car.z) - Vec3(path.At(path.finishS() + 6).position.x, 0, path.At(path.finishS() + 6).position.z)), 0.1f);
    Transform* cam = fp->GetChild(2);
    const Vec3 toCar = glm::normalize(car - cam->position());
    EXPECT_GT(glm::dot(cam->forward(), toCar), 0.95f);
    EXPECT_LT(glm::length(b->transform().Find("StartPoint")->position() - Vec3(0, 0.6f, 0)), 0.01f);
}

// A car dropped beside the road falls into a failure volume and fails the level; one dropped
// on the road stays there.
TEST_F(TrackBuilderTest, ACarOffTheRoadFallsIntoAFailureVolume) {
    TrackBuilder* b = Load(R"({"pieces": [{"kind": "straight", "length": 60}, {"kind": "ramp", "length": 30, "rise": 6},
                               {"kind": "straight", "length": 60}]})", true);
    ASSERT_TRUE(b && b->built());
    GameObject* managers = Make("Managers");
    auto* lm = managers->AddComponent<LevelManager>();
    GameObject* car = Make("Car");
    car->tag = "Player";
    car->AddComponent<BoxCollider>()->SetSize(Vec3(1.8f, 1, 4));
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    // Beside the high deck, 8 m off its edge.
    car->transform().SetPosition(b->path()->At(130).position + Vec3(14, 2, 0));
    // 8 m down to the ground level and 4.5 m more: well under two seconds of fall. Falling on
    // through the volumes below fails it once only: each reaches down into the next.
    rt->StepSeconds(2);
    EXPECT_EQ(lm->failedCount, 1);
    rt->StepSeconds(4);
    EXPECT_EQ(lm->failedCount, 1);
}

}  // namespace
}  // namespace st
