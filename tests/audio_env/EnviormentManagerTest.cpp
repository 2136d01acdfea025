/*
 * Checks that the sky chosen for a level reaches RenderSettings together with its light. The
 * parameterised test loads a scene from JSON text, in which a manager lists three materials and a
 * level component names one of them, and compares the render state with the library's material
 * after one frame. The other tests build the components by hand: one calls SetSkyBox with good and
 * bad indices, the other leaves the manager out and expects the old sky and a log line.
 */
#include "audio_env/EnviormentManager.h"

#include <gtest/gtest.h>

#include "audio_env/Enviorment.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class Skies : public test::TestWorld, public ::testing::WithParamInterface<int> {};

// The game's three skies, with their own light.
const char* const kSkies[] = {"SkyDay", "SkyStorm", "SkySunset"};

TEST_P(Skies, ALevelsSkyBoxPicksItsMaterialWithItsLight) {
    const int sky = GetParam();
    // Levels count their skies from one while the list counts from zero: parameter 2 writes
    // "SkyBox3" and must pick SkyBoxMaterial[2], SkySunset.
    const std::string text = R"({"objects": [
        {"name": "Environment", "components": [{"type": "EnviormentManager",
            "SkyBoxMaterial": ["SkyDay", "SkyStorm", "SkySunset"]}]},
        {"name": "Level", "components": [{"type": "Enviorment", "_currentSkyBox": "SkyBox)" +
                             std::to_string(sky + 1) + R"("}]}]})";
    rt->ReplaceScene(SceneLoader::LoadText(text, "skies.json"));
    rt->Step();
    const MaterialPtr want = MaterialLibrary::Get(kSkies[sky]);
    ASSERT_TRUE(want);
    EXPECT_EQ(RenderSettings::skybox(), want);
    EXPECT_TRUE(want->skyLighting) << "each sky brings its ambient light, sun tint and fog";
    EXPECT_EQ(RenderSettings::ambientLight, want->skyAmbient);
    EXPECT_EQ(RenderSettings::sunTint, want->skySunTint);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, want->skyFogEnd);
    ASSERT_TRUE(EnviormentManager::instance);
    ASSERT_TRUE(Enviorment::instance);
}

INSTANTIATE_TEST_SUITE_P(EachSkyBox, Skies, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return "SkyBox" + std::to_string(p.param + 1); });

using SkyManager = test::TestWorld;

TEST_F(SkyManager, SkiesSwitchAtRunTimeAndAnIndexOutsideTheListChangesNothing) {
    auto* m = Make("Environment")->AddComponent<EnviormentManager>();
    for (const char* name : kSkies) m->SkyBoxMaterial.push_back(MaterialLibrary::Get(name));
    m->SetSkyBox(2);
    EXPECT_EQ(RenderSettings::skybox(), m->SkyBoxMaterial[2]);
    m->SetSkyBox(0);
    EXPECT_EQ(RenderSettings::skybox(), m->SkyBoxMaterial[0]);
    // Emptied here so that the message found below must come from the two bad calls.
    Log::ClearMemory();
    // Just outside either end of the three entries; sky 0 was set last, so it has to stay.
    for (int bad : {-1, 3}) {
        m->SetSkyBox(bad);
        EXPECT_EQ(RenderSettings::skybox(), m->SkyBoxMaterial[0]);
    }
    EXPECT_TRUE(Log::Contains("no sky 3 among 3"));
    // Skies differ in their light, not only their colours.
    EXPECT_NE(m->SkyBoxMaterial[0]->skyAmbient, m->SkyBoxMaterial[1]->skyAmbient);
    EXPECT_NE(m->SkyBoxMaterial[1]->skySunTint, m->SkyBoxMaterial[2]->skySunTint);
}

TEST_F(SkyManager, ALevelWithoutTheSkyManagerKeepsItsSkyAndSaysWhy) {
    const MaterialPtr before = RenderSettings::skybox();
    Make("Level")->AddComponent<Enviorment>()->_currentSkyBox = SkyBox::SkyBox3;
    rt->Step();
    EXPECT_EQ(RenderSettings::skybox(), before);
    EXPECT_TRUE(Log::Contains("no EnviormentManager in the scene"));
}

}  // namespace
}  // namespace st
