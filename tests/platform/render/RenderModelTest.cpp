// The render models without a GPU: cameras and their order, shared materials, meshes by name,
// the scene-file fields of renderers, and the draw list's batching.
#include <gtest/gtest.h>

#include "platform/data/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextureLibrary.h"
#include "support/TestWorld.h"

namespace st::test {
namespace {

// Fixture for the render models. The helpers make cameras on new objects, read back the draw order
// as names, and feed scene text through the loader.
class RenderModelTest : public TestWorld {
protected:
    // The depth is set after the component has been added, so the draw order has to use the depth
    // as it stands when the order is asked for.
    Camera* MakeCamera(const std::string& name, float depth) {
        auto* c = Make(name)->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    std::vector<std::string> DrawOrder() {
        std::vector<Camera*> order;
        RenderWorld::Current()->CamerasInDrawOrder(order);
        std::vector<std::string> names;
        for (Camera* c : order) names.push_back(c->name());
        return names;
    }
    void Load(const std::string& json) { rt->ReplaceScene(SceneLoader::LoadText(json, "render.json")); }
    // Only parses and leaves the active scene alone, unlike Load. A text that loads without an
    // error gives an empty string, so a test that looks for a message in it fails.
    std::string LoadError(const std::string& json) {
        try {
            SceneLoader::LoadText(json, "render.json");
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(RenderModelTest, CamerasDrawLowestDepthFirstAndOnlyWhileActive) {
    MakeCamera("hud", 5);
    Camera* main = MakeCamera("main", -1);
    MakeCamera("mirror", 0);
    MakeCamera("minimap", 0);
    // Mirror and minimap share depth 0, and the one made first draws first.
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"main", "mirror", "minimap", "hud"}));
    // A camera drops out in two ways: its component is disabled, or its whole object is set
    // inactive.
    main->SetEnabled(false);
    rt->activeScene().Find("minimap")->SetActive(false);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"mirror", "hud"}));
    main->SetEnabled(true);  // back at its depth, not at the end
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"main", "mirror", "hud"}));
}

TEST_F(RenderModelTest, MainCameraIsTheTaggedOneElseTheFirstDrawn) {
    MakeCamera("b", 3);
    Camera* a = MakeCamera("a", 1);
    // With no tag in the scene the lowest depth wins: a at 1 comes before b at 3, although b was
    // made first.
    EXPECT_EQ(Camera::main(), a);
    // Depth 9 would draw this camera last, so only the tag can make it the main one.
    Camera* tagged = MakeCamera("chase", 9);
    tagged->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), tagged);
}

TEST_F(RenderModelTest, ScreenPointsFollowTheAxes) {
    Camera* cam = MakeCamera("cam", 0);
    cam->transform().SetLocalEulerAngles({0, 90, 0});  // looking along +x: +z is now to the left
    const Vec3 ahead = cam->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, Screen::width() / 2.0f, 0.5f);
    EXPECT_NEAR(ahead.y, Screen::height() / 2.0f, 0.5f);
    // The z of a screen point is the distance ahead of the camera in world units, not a 0 to 1
    // depth value.
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
    EXPECT_LT(cam->WorldToScreenPoint({10, 0, 2}).x, ahead.x);   // +z left when facing +x
    EXPECT_GT(cam->WorldToScreenPoint({10, 2, 0}).y, ahead.y);   // up is up
    // A round trip: each point on the ray through pixel (300, 200) projects back to that pixel, so
    // the distance of 25 is arbitrary.
    const Ray r = cam->ScreenPointToRay({300, 200});
    const Vec3 back = cam->WorldToScreenPoint(r.GetPoint(25));
    EXPECT_NEAR(back.x, 300, 0.05f);
    EXPECT_NEAR(back.y, 200, 0.05f);
}

TEST_F(RenderModelTest, RenderersNamingAMaterialShareOneInstance) {
    // A and B name the same library material, while C writes its material out in place and gets
    // one with its own colour.
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Wedge", "material": "Arrows"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Arrows"}]},
        {"name": "C", "components": [{"type": "MeshRenderer", "mesh": "Box", "material": {"color": [0, 1, 0, 1]}}]}]})");
    auto* a = rt->Find("A")->GetComponent<MeshRenderer>();
    auto* b = rt->Find("B")->GetComponent<MeshRenderer>();
    auto* c = rt->Find("C")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a->sharedMaterial);
    EXPECT_EQ(a->sharedMaterial, b->sharedMaterial);
    EXPECT_EQ(a->sharedMaterial, MaterialLibrary::Get("Arrows"));
    EXPECT_EQ(a->mesh, MeshLibrary::Find("Wedge"));
    EXPECT_EQ(c->sharedMaterial->color, Vec4(0, 1, 0, 1));
    // Scrolling the shared one scrolls both; a renderer's own material leaves the others alone.
    const Vec2 was = a->sharedMaterial->mainTextureOffset;
    a->sharedMaterial->SetTextureOffset("_MainTex", {0.5f, -1});
    EXPECT_EQ(b->drawnMaterial()->mainTextureOffset, Vec2(0.5f, -1));
    // Asking for material() gives b a copy of its own, and b is drawn with that copy from then on.
    // The red therefore never reaches a, which stays white.
    b->material().color = Vec4(1, 0, 0, 1);
    EXPECT_NE(b->drawnMaterial(), a->drawnMaterial());
    EXPECT_EQ(a->drawnMaterial()->color, Vec4(1, 1, 1, 1));
    EXPECT_EQ(b->drawnMaterial()->mainTextureOffset, Vec2(0.5f, -1));  // the copy started from the shared one
    // The shared instance outlives the scene: the next load gets the same one, changes and all.
    Load(R"({"objects": [{"name": "D", "components": [{"type": "MeshRenderer", "material": "Arrows"}]}]})");
    EXPECT_EQ(rt->Find("D")->GetComponent<MeshRenderer>()->sharedMaterial->mainTextureOffset, Vec2(0.5f, -1));
    // Replacing the scene did not undo the scroll, so the library's instance is put back by hand.
    MaterialLibrary::Get("Arrows")->mainTextureOffset = was;
}

TEST_F(RenderModelTest, NamedTexturePropertiesAreKeptPerMaterial) {
    Material m("flag");
    TexturePtr design = TextureLibrary::Get("flag5");
    // Without this check a missing texture would let the comparisons below pass as null against
    // null.
    ASSERT_TRUE(design);
    m.SetTexture("_MainTex", design);
    m.SetTexture("_DetailAlbedoMap", design);
    // mainTexture() and the name _MainTex reach the same slot.
    EXPECT_EQ(m.mainTexture(), design);
    EXPECT_EQ(m.GetTexture("_DetailAlbedoMap"), design);
    // A name that was never set reads as null. HasProperty is asked after this read, so it also
    // shows that reading does not create the property.
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
    EXPECT_TRUE(m.HasProperty("_DetailAlbedoMap"));
    EXPECT_FALSE(m.HasProperty("_BumpMap"));
    EXPECT_EQ(TextureLibrary::Get("flag5"), design);  // one texture per name
}

TEST_F(RenderModelTest, BadRenderValuesInSceneFilesNameWhatAndWhere) {
    // One faulty component and a piece of the message it must cause.
    struct Case {
        const char* component;
        const char* fragment;
    };
    // The fragments cover unknown names, a misspelt key, a list that is too short and bad enum
    // values. Where the fault lies inside a material, the message carries the path to it, such as
    // /sky/top. The mesh fragment stops after Box, so meshes listed after it can change without
    // breaking this case.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "material": "NoSuchPaint"})", "unknown material \"NoSuchPaint\""},
        {R"({"type": "MeshRenderer", "mesh": "Teapot"})", "unknown mesh \"Teapot\" (one of: Box"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}})", "/colour: unknown material key"},
        {R"({"type": "MeshRenderer", "material": {"mainTexture": "marble"}})", "unknown texture \"marble\""},
        {R"({"type": "MeshRenderer", "material": {"sky": {"top": [1, 0]}}})", "/sky/top: expected an array of 3 numbers"},
        {R"({"type": "Camera", "clearFlags": "Sky"})", "unknown value \"Sky\" (one of: Skybox, SolidColor, Depth, Nothing)"},
        {R"({"type": "ParticleSystem", "style": "Snow"})", "(one of: Smoke, Flames, Confetti, Sparkles, Fireworks, Rain, Sparks)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Wraps the component in the smallest scene that holds it. The message must also carry the
        // file name that LoadError hands to the loader.
        const std::string err = LoadError(std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}");
        EXPECT_NE(err.find("render.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.fragment), std::string::npos) << err;
    }
}

TEST_F(RenderModelTest, EachSceneStartsFromTheDefaultSkyUnlessItSetsOne) {
    Load(R"({"objects": [{"name": "Env", "components": [
        {"type": "RenderEnvironment", "skybox": "SkyNight", "fog": false, "ambientLight": [0.1, 0.1, 0.2]}]}]})");
    EXPECT_EQ(RenderSettings::skybox(), MaterialLibrary::Get("SkyNight"));
    EXPECT_FALSE(RenderSettings::fog);
    // Set from code rather than by a scene file, so the next load has to drop this sky too.
    RenderSettings::SetSkybox(MaterialLibrary::Get("SkySunset"));  // the game switching skies
    EXPECT_EQ(RenderSettings::skybox()->name, "SkySunset");
    // Even a scene without objects brings back the defaults: neither the sky set from code nor the
    // fog switched off by the first scene carries over.
    Load(R"({"objects": []})");
    EXPECT_EQ(RenderSettings::skybox()->name, "DefaultSky");
    EXPECT_TRUE(RenderSettings::fog);
}

TEST_F(RenderModelTest, DrawListsGroupByMaterialThenMeshAndSortTransparencyBackToFront) {
    Camera* cam = MakeCamera("cam", 0);
    const char* materials[] = {"Asphalt", "Kerb", "Concrete"};
    const char* meshes[] = {"Box", "Wedge"};
    // The mesh follows i % 2 and the material i % 3, so all six pairs occur and neighbouring
    // pieces never share a group. The pieces stand from z = 10 to z = 209, in front of the camera
    // at the origin.
    for (int i = 0; i < 200; ++i) {
        GameObject* go = Make("piece");
        go->transform().SetLocalPosition({static_cast<float>(i % 10) - 5, 0, 10 + static_cast<float>(i)});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshLibrary::Find(meshes[i % 2]);
        r->sharedMaterial = MaterialLibrary::Get(materials[i % 3]);
    }
    // Made out of order on purpose for the sort: 20, 60, 40 must come out as 60, 40, 20. The three
    // share mesh and material and still get a run each, because merging them would lose the order
    // that blending needs.
    for (float z : {20.0f, 60.0f, 40.0f}) {
        GameObject* go = Make("water");
        go->transform().SetLocalPosition({0, 0, z});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshLibrary::Find("Plane");
        r->sharedMaterial = MaterialLibrary::Get("Water");
    }
    GameObject* ground = Make("ground");
    ground->transform().SetLocalScale({20, 1, 20});  // 200 m across
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = MeshLibrary::Find("Plane");
    g->sharedMaterial = MaterialLibrary::Get("Grass");
    GameObject* behind = Make("behind");
    // The camera looks along +z from the origin, so this box lies outside its view.
    behind->transform().SetLocalPosition({0, 0, -30});
    behind->AddComponent<MeshRenderer>()->mesh = MeshLibrary::Find("Box");
    cam->farClipPlane = 1000;
    DrawList list;
    const glm::mat4 vp = cam->projectionMatrix(16.0f / 9.0f) * cam->viewMatrix();
    // A mask of -1 has every layer bit set, so no renderer is left out for its layer.
    list.Build(*RenderWorld::Current(), vp, cam->transform().position(), -1, MaterialLibrary::Get("Default").get());
    // 200 opaque pieces in 3 x 2 groups, the ground after them (what stands on it hides its
    // pixels first), then the three water planes one by one, far to near.
    ASSERT_EQ(list.runs().size(), 6u + 1u + 3u);
    // Each run is a first index and a count into the items. The first six together must hold every
    // opaque piece, whatever order the groups come in.
    size_t opaque = 0;
    for (size_t i = 0; i < 6; ++i) opaque += list.runs()[i].count;
    EXPECT_EQ(opaque, 200u);
    EXPECT_EQ(list.items()[list.runs()[6].first].material, g->sharedMaterial.get());
    std::vector<float> waterZ;
    // Column 3 of a glm matrix holds the translation, so this reads the world z of each water
    // plane.
    for (size_t i = 7; i < 10; ++i) waterZ.push_back(list.items()[list.runs()[i].first].model[3].z);
    EXPECT_EQ(waterZ, (std::vector<float>{60, 40, 20}));
    // One matrix for each thing drawn: 200 pieces, 3 water planes and the ground make 204.
    EXPECT_EQ(list.matrices().size(), 204u);  // the box behind the camera is culled
    // The same frame again allocates nothing: the lists keep their capacity.
    const auto* before = list.items().data();
    list.Build(*RenderWorld::Current(), vp, cam->transform().position(), -1, nullptr);
    // An unchanged address means the item list was refilled in place and not reallocated.
    EXPECT_EQ(list.items().data(), before);
    // A layer left out of the mask is not drawn.
    list.Build(*RenderWorld::Current(), vp, cam->transform().position(), ~1, nullptr);
    EXPECT_EQ(list.matrices().size(), 0u);
}

}  // namespace
}  // namespace st::test
