// The weather pieces of the renderer, headless: rain that follows the camera, the scene flash
// of lightning, the television's film on a sheet of frames, and the light a sky brings.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneFlash.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/TextureSheetAnimation.h"
#include "platform/render/WeatherTextures.h"
#include "support/TestWorld.h"

namespace st {
namespace {

class WeatherEffects : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Fifty frames a second makes each step 0.02 s. The base SetUp has to come first, since rt
        // belongs to it.
        rt->SetTargetFrameRate(50);
    }
};

TEST_F(WeatherEffects, RainFallsStraightDownAroundTheCameraWhereverItGoes) {
    GameObject* camObj = Make("Camera");
    camObj->AddComponent<Camera>();
    camObj->transform().SetPosition(Vec3(100, 3, 200));
    GameObject* rainObj = Make("Rain");
    rainObj->transform().SetEulerAngles(Vec3(40, 10, 0));  // turned: the rain still falls down
    auto* rain = rainObj->AddComponent<ParticleSystem>();
    rain->style = ParticleStyle::Rain;
    rain->followCamera = true;
    rain->followHeight = 12;
    // 4000 drops a second living about 0.7 s leave some 2800 in the air, above the 2000 asked for
    // below and under the cap of 4000.
    rain->emissionRate = 4000;
    rain->maxParticles = 4000;
    rain->startLifetime = 0.7f;
    rain->startSpeed = 22;
    rain->shapeRadius = 20;
    rain->coneAngle = 3;
    // A drop starts in the disc and drifts out of it by at most its cone's share of the longest
    // flight: the longest-lived drop flies 1.2 lifetimes, at up to 1.3 times the start speed.
    const float reach = rain->shapeRadius + 1.2f * rain->startLifetime * 1.3f * rain->startSpeed *
                                                std::sin(glm::radians(rain->coneAngle));
    rt->StepSeconds(1);
    EXPECT_GT(rain->particleCount(), 2000) << "thousands of drops";
    // The emitter's own object is moved: it takes the camera's x and z, and its height is 3 + 12 =
    // 15.
    EXPECT_EQ(rainObj->transform().position(), Vec3(100, 15, 200));
    for (const Particle& p : rain->particles()) {
        ASSERT_LT(p.velocity.y, -10);
        // A cone of 3 degrees allows a sideways speed of about 0.05 of the fall, so 0.1 leaves
        // room. The object's own turn of 40 degrees would break this if it tilted the rain.
        ASSERT_LT(std::hypot(p.velocity.x, p.velocity.z), 0.1f * -p.velocity.y);
        // The reach is about 21.3: the radius of 20 plus 0.84 s x 28.6 x sin(3 degrees), or 1.26.
        ASSERT_LT(std::hypot(p.position.x - 100, p.position.z - 200), reach);
        ASSERT_LE(p.position.y, 15.01f);
        const Vec3 streak = rain->StreakOf(p);
        EXPECT_NEAR(glm::length(streak), glm::length(p.velocity) * rain->streakSeconds, 1e-4);
    }
    // The camera drives on; the rain comes along.
    camObj->transform().SetPosition(Vec3(400, 3, 200));
    // One second is longer than the longest life of 1.2 x 0.7 = 0.84 s. No drop from the old
    // place, 300 units away, can be left, so all of them must be near the new one.
    rt->StepSeconds(1);
    int near = 0;
    for (const Particle& p : rain->particles()) near += std::hypot(p.position.x - 400, p.position.z - 200) < reach;
    EXPECT_EQ(near, rain->particleCount());

    auto* smoke = Make("Smoke")->AddComponent<ParticleSystem>();
    Particle p;
    p.velocity = Vec3(0, -5, 0);
    // The particle moves, so the zero streak comes from the style and not from a lack of speed.
    EXPECT_EQ(smoke->StreakOf(p), Vec3(0)) << "other particles stay round";
}

TEST_F(WeatherEffects, AFlashLightsTheSceneAndDiesAwayTheBrightestWins) {
    GameObject* a = Make("FlashA");
    // Set inactive before the component is added, so the flash does not start until the object is
    // switched on.
    a->SetActive(false);
    auto* big = a->AddComponent<SceneFlash>();
    big->intensity = 0.9f;
    // Without decay this flash holds its 0.9 for as long as it is active.
    big->decay = 0;
    GameObject* b = Make("FlashB");
    b->SetActive(false);
    auto* fading = b->AddComponent<SceneFlash>();
    fading->intensity = 1.0f;
    fading->decay = 4;
    EXPECT_FLOAT_EQ(RenderSettings::flash, 0);
    b->SetActive(true);
    // Switching the object on lights the scene at once, before any step.
    EXPECT_FLOAT_EQ(RenderSettings::flash, 1);
    rt->StepSeconds(0.5f);
    // exp(-2) is about 0.135. The tolerance allows for the decay being taken in steps.
    EXPECT_NEAR(RenderSettings::flash, std::exp(-4 * 0.5f), 0.03f);
    a->SetActive(true);
    rt->Step();
    // The strongest flash counts, not the sum: 0.9 exactly, with nothing added from the one that
    // is still fading.
    EXPECT_FLOAT_EQ(RenderSettings::flash, 0.9f);
    a->SetActive(false);
    b->SetActive(false);
    // Switching a flash off takes its light away at once, without a step.
    EXPECT_FLOAT_EQ(RenderSettings::flash, 0);
    EXPECT_EQ(RenderSettings::EffectiveAmbient(), RenderSettings::ambientLight);
}

TEST_F(WeatherEffects, TheFilmStepsThroughItsFramesOnTheSharedMaterial) {
    auto screen = MaterialLibrary::Parse(nlohmann::json::parse(R"({"shader": "Unlit", "mainTexture": "tvfilm"})"), "TestTv");
    ASSERT_TRUE(screen->mainTexture());
    EXPECT_EQ(screen->mainTexture()->width(), 64 * WeatherTextures::kTvColumns);
    GameObject* tv = Make("Tv");
    tv->AddComponent<MeshRenderer>()->sharedMaterial = screen;
    auto* film = tv->AddComponent<TextureSheetAnimation>();
    film->framesPerSecond = 10;
    rt->Step();
    // No material was given to the film, so it picked up the shared one of the renderer on the
    // same object.
    EXPECT_EQ(film->material, screen);
    EXPECT_EQ(screen->GetTextureScale("_MainTex"), Vec2(0.25f, 0.25f));
    // The offset counts from the bottom of the texture, so the top row of four starts at 0.75.
    EXPECT_EQ(screen->GetTextureOffset("_MainTex"), Vec2(0, 0.75f)) << "frame 0: the sheet's top left";
    rt->StepSeconds(0.5f);
    EXPECT_EQ(film->frame(), 5);
    // Frame 5 is column 1 of row 1 from the top: x = 1 x 0.25 and y = 1 - 2 x 0.25 = 0.5.
    EXPECT_EQ(screen->GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
    rt->StepSeconds(1.2f);
    // 1.7 s at 10 frames a second is frame 17, and 17 - 16 = 1.
    EXPECT_EQ(film->frame(), 1) << "it loops after 16 frames";
    // Frames differ: it is a film, not a still.
    const TexturePtr sheet = screen->mainTexture();
    int differ = 0;
    // Compares two 64 by 48 cells in opposite corners of the sheet, pixel by pixel.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) differ += sheet->GetPixel(x, 48 * 3 + y) != sheet->GetPixel(64 * 3 + x, y);
    EXPECT_GT(differ, 100);
    EXPECT_TRUE(TextureLibrary::Get("tvstill"));
    EXPECT_TRUE(TextureLibrary::Get("rainoverlay"));
}

TEST_F(WeatherEffects, ASkyBringsItsLightOnlyWhenItCarriesOne) {
    const MaterialPtr storm = MaterialLibrary::Parse(nlohmann::json::parse(R"({"shader": "Sky", "sky": {
        "ambient": [0.3, 0.3, 0.35], "sunTint": [0.5, 0.5, 0.5], "fogColor": [0.4, 0.4, 0.45, 1],
        "fogStart": 20, "fogEnd": 200}})"), "TestStorm");
    RenderSettings::ApplySky(storm);
    EXPECT_EQ(RenderSettings::skybox(), storm);
    EXPECT_EQ(RenderSettings::ambientLight, Vec3(0.3f, 0.3f, 0.35f));
    EXPECT_EQ(RenderSettings::sunTint, Vec3(0.5f));
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 20);
    EXPECT_EQ(RenderSettings::EffectiveFogColor(), Vec3(0.4f, 0.4f, 0.45f));
    const MaterialPtr plain = MaterialLibrary::Parse(nlohmann::json::parse(R"({"shader": "Sky"})"), "TestPlain");
    // The sky itself changes, but without a sky block there is no light to apply, so the storm's
    // values stay.
    RenderSettings::ApplySky(plain);
    EXPECT_EQ(RenderSettings::skybox(), plain);
    EXPECT_EQ(RenderSettings::ambientLight, Vec3(0.3f, 0.3f, 0.35f)) << "a sky without light leaves the light";
    // Fog that ends before it starts is refused while parsing, so such a material never reaches
    // the settings.
    EXPECT_THROW(MaterialLibrary::Parse(nlohmann::json::parse(R"({"sky": {"fogStart": 50, "fogEnd": 10}})"), "Bad"),
                 FieldError);
    // The settings are static and hold the storm's light until they are reset.
    RenderSettings::Reset();
}

}  // namespace
}  // namespace st
