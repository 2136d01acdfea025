// The scenery around a track: seeded, off the road, for the eye only, merged into a few
// meshes, and dressed by the layout's theme.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "support/RunBinary.h"
#include "support/TestWorld.h"
#include "track/LayoutFolder.h"
#include "track/TrackBuilder.h"
#include "track/TrackFailureVolumes.h"
#include "track/TrackLayout.h"
#include "track/TrackPath.h"
#include "track/TrackScatter.h"
#include "track/TrackTheme.h"

namespace st {
namespace {
using nlohmann::json;

// Bends both ways, a climb, a jump and a loop: road that doubles back near itself.
const char* kWinding = R"({ "width": 12, "pieces": [
    { "kind": "straight", "length": 60 },
    { "kind": "curve", "angle": 120, "radius": 40 },
    { "kind": "ramp", "length": 30, "rise": 6 },
    { "kind": "kicker", "length": 12, "rise": 2 },
    { "kind": "gap", "length": 12, "drop": 2 },
    { "kind": "landing", "length": 30 },
    { "kind": "bank", "angle": -150, "radius": 35, "bank": 15 },
    { "kind": "loop", "radius": 10 },
    { "kind": "straight", "length": 80 } ] })";

std::string withTheme(const std::string& theme) {
    std::string s = kWinding;
    return s.insert(1, R"( "theme": ")" + theme + R"(",)");
}

TEST(TrackScatter, TheSameSeedGivesTheSameSpotsAndNoneStandsWhereACarCanBe) {
    const TrackLayout layout = TrackLayout::Parse(json::parse(kWinding), "winding.json");
    const TrackPath path(layout);
    const TrackScatter scatter(path, -20);
    const SceneryKind kinds[3] = {SceneryKind::Pine, SceneryKind::Building, SceneryKind::Rock};
    const auto a = scatter.Scatter(7, 300, kinds, 170), again = scatter.Scatter(7, 300, kinds, 170);
    const auto other = scatter.Scatter(8, 300, kinds, 170);
    ASSERT_GT(a.size(), 250u);
    ASSERT_EQ(a.size(), again.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, again[i].position) << i;
        EXPECT_EQ(a[i].kind, again[i].kind) << i;
        EXPECT_EQ(a[i].scale, again[i].scale) << i;
    }
    EXPECT_NE(a.front().position, other.front().position);
    EXPECT_NE(TrackScatter::SeedOf("levels/level1.json"), TrackScatter::SeedOf("levels/level2.json"));

    // No thing's footprint reaches over a failure volume beside or under the road (the
    // catch-all under the whole level aside): where a car drives, leaves the road or falls.
    const json fail = TrackFailureVolumes(path).Build();
    int checked = 0;
    for (const json& v : fail["children"]) {
        if (v["name"] == "Catch") continue;
        const auto& t = v["transform"];
        const Vec3 centre(t["position"][0].get<float>(), t["position"][1].get<float>(), t["position"][2].get<float>());
        const Quat rot(t["rotation"][3].get<float>(), t["rotation"][0].get<float>(), t["rotation"][1].get<float>(),
                       t["rotation"][2].get<float>());
        const auto& sz = v["components"][0]["size"];
        const Vec2 half(sz[0].get<float>() / 2, sz[2].get<float>() / 2);
        for (const ScatterSpot& s : a) {
            const Vec3 local = glm::inverse(rot) * (s.position - centre);
            const Vec2 nearest = glm::clamp(Vec2(local.x, local.z), -half, half);
            const float gap = glm::length(Vec2(local.x, local.z) - nearest);
            ASSERT_GT(gap, TrackScatter::Radius(s.kind, s.scale) * 0.99f)
                << "a thing at " << s.position.x << "," << s.position.z << " over volume " << v["name"];
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

class TrackSceneryTest : public test::TestWorld {
protected:
    test::LayoutFolder folder;
    TrackBuilder* Build(const std::string& layout) {
        const std::string file = folder.Write("layout.json", layout);
        const std::string scene = R"({"objects": [{"name": "Level", "components": [{"type": "TrackBuilder", "layout": ")" +
                                  file + R"("}]}]})";
        rt->ReplaceScene(SceneLoader::LoadText(scene, "test.json", 2));
        GameObject* level = rt->Find("Level");
        return level ? level->GetComponent<TrackBuilder>() : nullptr;
    }
};

struct ThemeCase {
    const char* theme;
};
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.theme; }
class ThemedScenery : public TrackSceneryTest, public ::testing::WithParamInterface<ThemeCase> {};

// Every theme dresses the level with its own sky and ground, all of it drawn only (no
// collider anywhere in it, so the drive is the same with or without) and merged into a few
// meshes of one material (and one stretch of road) each.
TEST_P(ThemedScenery, SetsTheSkyAndBuildsAFewRenderOnlyMeshes) {
    TrackBuilder* b = Build(withTheme(GetParam().theme));
    ASSERT_TRUE(b && b->built());
    const TrackTheme* theme = TrackTheme::Find(GetParam().theme);
    ASSERT_TRUE(theme);
    EXPECT_EQ(b->parsed()->theme, theme->name);
    auto* env = b->transform().Find("Track")->gameObject().GetComponent<RenderEnvironment>();
    ASSERT_TRUE(env && env->skybox);
    EXPECT_EQ(env->skybox->name, theme->sky);

    Transform* scenery = b->transform().Find("Track/Scenery");
    ASSERT_TRUE(scenery);
    EXPECT_TRUE(scenery->gameObject().GetComponentsInChildren<Collider>(true).empty());
    const auto renderers = scenery->gameObject().GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_GE(renderers.size(), 8u);
    EXPECT_LE(renderers.size(), 40u);  // a few materials, in stretches of 300 m along the road
    size_t triangles = 0;
    for (MeshRenderer* r : renderers) {
        ASSERT_TRUE(r->mesh && r->sharedMaterial) << r->gameObject().name;
        EXPECT_GT(r->mesh->triangleCount(), 0u) << r->gameObject().name;
        triangles += r->mesh->triangleCount();
    }
    EXPECT_LT(triangles, 80000u);  // cheap enough for a software renderer
    EXPECT_TRUE(scenery->Find(theme->ground));
    EXPECT_TRUE(scenery->Find("KerbStrip_0"));
    EXPECT_TRUE(scenery->Find("Pillar_1"));
}
INSTANTIATE_TEST_SUITE_P(Themes, ThemedScenery,
                         ::testing::Values(ThemeCase{"meadow"}, ThemeCase{"desert"}, ThemeCase{"moon"}, ThemeCase{"night"}),
                         [](const auto& i) { return std::string(i.param.theme); });

// A theme the game does not have: one message naming the file and the field, and the level
// is built in the default theme.
TEST_F(TrackSceneryTest, AnUnknownThemeIsReportedOnceAndTheDefaultUsed) {
    Log::ClearMemory();
    TrackBuilder* b = Build(withTheme("jungle"));
    ASSERT_TRUE(b && b->built());
    EXPECT_EQ(Log::Count("unknown theme"), 1u) << ::testing::PrintToString(Log::Lines());
    EXPECT_TRUE(Log::Contains("layout.json: /theme: unknown theme \"jungle\" (expected meadow, desert, moon, night); using meadow"));
    EXPECT_EQ(b->parsed()->theme, "meadow");
    auto* env = b->transform().Find("Track")->gameObject().GetComponent<RenderEnvironment>();
    ASSERT_TRUE(env && env->skybox);
    EXPECT_EQ(env->skybox->name, "SkyDay");
    EXPECT_TRUE(b->transform().Find("Track/Scenery/Grass"));
}

// The kerbs and lines of a piece that moves or tilts ride on it: they are part of the piece
// (not of the fixed scenery), drawn only, and lie on its road top wherever it is, here after
// the mover has dropped its piece below the road to wait for the car.
struct MovingCase {
    const char* name;
    const char* piece;
    const char* carrier;
};
void PrintTo(const MovingCase& c, std::ostream* os) { *os << c.name; }
class MovingPieceMarkings : public TrackSceneryTest, public ::testing::WithParamInterface<MovingCase> {};

TEST_P(MovingPieceMarkings, RideOnTheRoadTopOfTheirPiece) {
    const MovingCase& c = GetParam();
    TrackBuilder* b = Build(std::string(R"({ "width": 12, "pieces": [ { "kind": "straight", "length": 40 }, )") + c.piece +
                            R"(, { "kind": "straight", "length": 40 } ] })");
    ASSERT_TRUE(b && b->built());
    rt->StepFrames(3);
    Transform* piece = b->transform().Find(std::string("Track/Road/") + c.carrier + "/Piece");
    ASSERT_TRUE(piece);
    Transform* markings = piece->Find("Markings");
    ASSERT_TRUE(markings) << "no markings on the " << c.name << " piece";
    EXPECT_TRUE(markings->gameObject().GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(markings->Find("KerbStrip") && markings->Find("RoadLine"));
    Transform* slab = piece->Find("P1_0");
    ASSERT_TRUE(slab);
    int checked = 0;
    for (MeshRenderer* r : markings->gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        ASSERT_TRUE(r->mesh);
        const glm::mat4 toSlab = slab->worldToLocalMatrix() * r->transform().localToWorldMatrix();
        for (const Vertex& v : r->mesh->vertices) {
            const Vec3 p(toSlab * glm::vec4(v.position, 1));
            // Just over the slab's top face (y +0.5 of its box), inside its outline.
            EXPECT_NEAR(p.y, 0.55f, 0.04f) << r->gameObject().name;
            EXPECT_LE(std::fabs(p.x), 0.51f) << r->gameObject().name;
            EXPECT_LE(std::fabs(p.z), 0.52f) << r->gameObject().name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 16);
    // The fixed scenery has none of its own for the piece: nothing hangs where it waits.
    Transform* scenery = b->transform().Find("Track/Scenery");
    ASSERT_TRUE(scenery);
    EXPECT_FALSE(scenery->Find(std::string("P1_KerbStrip")));
}
INSTANTIATE_TEST_SUITE_P(Pieces, MovingPieceMarkings,
                         ::testing::Values(MovingCase{"moving", R"({ "kind": "moving", "length": 30 })", "P1_Mover"},
                                           MovingCase{"tilting", R"({ "kind": "tilting", "length": 30, "tilt": 6 })",
                                                      "P1_Tilter"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace st
