// Pictures checked by their structure rather than against golden images: each test builds a
// small scene, renders it with the GL renderer into an off-screen window and reads the PNG back.
#include <cmath>

#include <SDL.h>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialGauge.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VectorIcon.h"
#include "platform/render/GlTestWindow.h"

namespace st::test {
namespace {

// Builds small scenes in code, shoots them, and judges each picture by counting pixels near a
// colour or by reading the brightness at a point worked out from the scene. The helpers create the
// camera, sun, meshes and canvas elements; a test then typically shoots, changes one property and
// shoots again, so the first picture is the baseline for the second. Pictures count rows from the
// top, while camera screen points and UI positions count upward from the bottom, hence the many
// 720 - y conversions. Quality and resolution scale are set through static calls rather than on a
// scene object, so the tests that change them put them back.
class GlRenderTest : public GlTest {
protected:
    // The background is opaque black, so with SolidColor whatever is not black was drawn by the
    // scene. A positive x angle pitches the view down.
    Camera* MakeCamera(Vec3 pos, Vec3 euler, CameraClearFlags clear = CameraClearFlags::Skybox) {
        GameObject* go = Make("Camera");
        go->transform().SetLocalPosition(pos);
        go->transform().SetLocalEulerAngles(euler);
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = clear;
        c->backgroundColor = {0, 0, 0, 1};
        return c;
    }
    // The mesh name also names the object. Mesh and material come from the shared libraries by
    // name, and the results are not checked here.
    MeshRenderer* Prim(const char* mesh, const char* material, Vec3 pos, Vec3 scale) {
        GameObject* go = Make(mesh);
        go->transform().SetLocalPosition(pos);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshLibrary::Find(mesh);
        r->sharedMaterial = MaterialLibrary::Get(material);
        return r;
    }
    // Only the rotation is set; the rest keeps the Light's defaults. The tests read the resulting
    // direction back from the light when they need to know where a shadow falls.
    Light* MakeSun(Vec3 euler) {
        GameObject* go = Make("Sun");
        go->transform().SetLocalEulerAngles(euler);
        return go->AddComponent<Light>();
    }
    GameObject* MakeCanvas() {
        GameObject* go = Make("Canvas");
        go->AddComponent<Canvas>();
        return go;
    }
    // Puts a graphic of type G at a fixed place: anchors and pivot all sit at the lower left, so
    // pos is the offset from the parent's lower left corner and size is the full size, both in
    // reference pixels with y upward.
    template <class G>
    G* UiElement(GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = Make("Element", parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go->AddComponent<G>();
    }
    // Pixels close to a colour within a region (rows top first).
    static int CountNear(const Picture& p, glm::vec3 c, float tol = 0.06f, glm::ivec4 region = {0, 0, 1 << 20, 1 << 20}) {
        int n = 0;
        // The region is left, top, right, bottom, with right and bottom exclusive. It is clamped
        // to the picture, so the huge default means the whole of it. Each channel must be within
        // the tolerance on its own.
        for (int y = std::max(0, region.y); y < std::min(p.height, region.w); ++y)
            for (int x = std::max(0, region.x); x < std::min(p.width, region.z); ++x)
                if (glm::all(glm::lessThan(glm::abs(p.At(x, y) - c), glm::vec3(tol)))) ++n;
        return n;
    }
    // Plain mean of the three channels, from 0 to 1. The point is not clamped, so callers must
    // pass one inside the picture.
    static float Brightness(const Picture& p, int x, int y) {
        const glm::vec3 c = p.At(x, y);
        return (c.r + c.g + c.b) / 3.0f;
    }
};

TEST_F(GlRenderTest, TheTopRowShowsTheSkyOfTheLevel) {
    MakeSun({40, 0, 0});  // shining forward from behind the camera: no sun in view
    Camera* cam = MakeCamera({0, 1, 0}, {0, 0, 0});
    for (const char* name : {"SkyDay", "SkySunset", "SkyNight"}) {
        SCOPED_TRACE(name);
        MaterialPtr sky = MaterialLibrary::Get(name);
        ASSERT_TRUE(sky);
        RenderSettings::SetSkybox(sky);
        const Picture p = Shoot(std::string("sky_") + name);
        ASSERT_GT(p.width, 0);
        // Each pixel's ray tells the height it looks at, and so the colour it should have.
        int matching = 0, samples = 0;
        // Every 16th pixel of the top row is enough: a picture 1280 wide gives 80 samples, of
        // which 72 must match.
        for (int x = 0; x < p.width; x += 16, ++samples) {
            // The half pixel aims the ray through the pixel's centre. Screen points count from the
            // bottom, so picture row 0 is at height - 0.5.
            const Ray r = cam->ScreenPointToRay({static_cast<float>(x) + 0.5f, static_cast<float>(p.height) - 0.5f});
            if (glm::all(glm::lessThan(glm::abs(p.At(x, 0) - sky->SkyColorAt(r.direction.y)), glm::vec3(0.025f)))) ++matching;
        }
        EXPECT_GE(matching, samples * 9 / 10);  // stars may light a few
        // A gradient, not a fill: the horizon differs from the top.
        EXPECT_GT(glm::length(p.At(p.width / 2, 0) - p.At(p.width / 2, p.height / 2 - 2)), 0.05f);
    }
}

TEST_F(GlRenderTest, TheCarIsDrawnInFrontOfTheChaseCamera) {
    MakeSun({50, -30, 0});
    RenderSettings::SetSkybox(MaterialLibrary::Get("SkyDay"));
    Prim("Plane", "Grass", {0, 0, 0}, {10, 1, 10});
    Prim("Box", "CarRed", {0, 0.6f, 8}, {1.8f, 0.6f, 4.0f});
    Prim("Box", "Glass", {0, 1.1f, 7.8f}, {1.5f, 0.5f, 2.0f});
    // From 3 up and pitched down 12 degrees, the middle of the view drops to about 1.3 at the
    // car's distance, near the top of the glass. The painted body therefore lies in the lower half
    // of the picture, where the count looks.
    MakeCamera({0, 3.0f, 0}, {12, 0, 0});
    const Picture p = Shoot("chase_car");
    ASSERT_GT(p.width, 0);
    // Paint-coloured pixels around the middle of the picture.
    int red = 0;
    for (int y = p.height / 2; y < p.height * 3 / 4; ++y)
        for (int x = p.width * 2 / 5; x < p.width * 3 / 5; ++x) {
            const glm::vec3 c = p.At(x, y);
            // Comparing red with the other channels accepts the paint in light and in shade,
            // whatever its exact colour, and leaves out grey and green.
            if (c.r > 0.35f && c.r > 2.5f * c.g && c.r > 2.5f * c.b) ++red;
        }
    // One percent of 1280x720 is 9216 pixels, a fifth of the 256x180 block searched.
    EXPECT_GT(red, p.width * p.height / 100);
}

TEST_F(GlRenderTest, TheLoadingBarGrowsBetweenTwoFrames) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    Image* bar = UiElement<Image>(MakeCanvas(), {160, 100}, {1600, 60});
    bar->color = Color(0, 1, 0, 1);
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // A quarter of the 1600 wide bar is 400 reference pixels and 0.7 of it is 1120, so the green
    // count should grow 2.8 times.
    bar->SetFillAmount(0.25f);
    const int before = CountNear(Shoot("bar_25"), {0, 1, 0});
    bar->SetFillAmount(0.7f);
    const int after = CountNear(Shoot("bar_70"), {0, 1, 0});
    EXPECT_GT(before, 0);
    EXPECT_NEAR(static_cast<float>(after) / static_cast<float>(before), 0.7f / 0.25f, 0.15f);
}

TEST_F(GlRenderTest, AHiddenPanelIsAbsentFromThePicture) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    GameObject* canvas = MakeCanvas();
    Image* panel = UiElement<Image>(canvas, {600, 300}, {700, 500});
    panel->color = Color(1, 0, 1, 1);
    // The label is a child of the panel and covers some of its magenta, so the shown panel only
    // has to pass a count far below its full area.
    Text* label = UiElement<Text>(&panel->gameObject(), {0, 0}, {700, 500});
    label->text = "PAUSED";
    EXPECT_GT(CountNear(Shoot("panel_shown"), {1, 0, 1}), 1000);
    panel->gameObject().SetActive(false);
    EXPECT_EQ(CountNear(Shoot("panel_hidden"), {1, 0, 1}), 0);
}

TEST_F(GlRenderTest, TheCoinTextRegionDiffersFromItsBackground) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    GameObject* canvas = MakeCanvas();
    Image* panel = UiElement<Image>(canvas, {100, 900}, {400, 120});
    panel->color = Color(0.1f, 0.1f, 0.4f, 1);
    Text* coins = UiElement<Text>(&panel->gameObject(), {0, 0}, {400, 120});
    coins->color = Color(1, 0.8f, 0.1f, 1);
    coins->SetFontSize(80);
    coins->alignment = TextAnchor::MiddleCenter;
    // The panel's rect on a 1280x720 screen (2/3 of the reference), rows counted from the top.
    const glm::ivec4 region{67, 720 - 680, 333, 720 - 600};
    // With no text the panel must fill its region exactly. The region is rounded inward (66.7 to
    // 67, 333.3 to 333), which keeps partly covered edge columns out of that count.
    coins->text = "";
    const Picture blank = Shoot("coins_blank");
    coins->text = "1250";
    const Picture text = Shoot("coins_1250");
    const int panelPixels = (region.z - region.x) * (region.w - region.y);
    EXPECT_EQ(CountNear(blank, {0.1f, 0.1f, 0.4f}, 0.03f, region), panelPixels);
    // The region is 266x80, or 21280 pixels, so the digits must colour more than 709 of them.
    EXPECT_GT(CountNear(text, {1, 0.8f, 0.1f}, 0.08f, region), panelPixels / 30);
}

TEST_F(GlRenderTest, TheSunCastsAShadowOnTheGround) {
    Light* sun = MakeSun({50, 90, 0});  // pitched down, shining toward +x
    Prim("Plane", "Concrete", {0, 0, 0}, {5, 1, 5});
    Prim("Box", "Concrete", {0, 3, 0}, {1.5f, 1.5f, 1.5f});  // floating, so its shadow lies clear of it
    Camera* cam = MakeCamera({0, 12, -10}, {50, 0, 0});
    const Vec3 d = glm::normalize(sun->direction());
    // Follows the sunlight from the box's centre down to height 0. At 50 degrees d is about (0.64,
    // -0.77, 0), so the ray is 3.9 long and lands near x = 2.5.
    const Vec3 ground = Vec3(0, 3, 0) + d * (3.0f / -d.y);
    // The box reaches only 0.75 to each side, so a point beyond 2 is clear of it; this also stops
    // the test if the sun does not shine toward +x.
    ASSERT_GT(ground.x, 2.0f);
    const Vec3 px = cam->WorldToScreenPoint(ground);
    const int x = static_cast<int>(px.x), y = 720 - static_cast<int>(px.y);
    // The same ground pixel without shadows is the measure for the next picture, so the check does
    // not depend on how bright the concrete is.
    sun->shadows = false;
    const float noShadow = Brightness(Shoot("shadow_off"), x, y);
    sun->shadows = true;
    const Picture on = Shoot("shadow_on");
    EXPECT_LT(Brightness(on, x, y), noShadow * 0.75f) << "at " << x << "," << y;
    // The ground on the other side of the box stays lit.
    const Vec3 other = cam->WorldToScreenPoint(Vec3(-ground.x, 0, ground.z));
    // The mirrored point must match the shadowless brightness, which tells a shadow apart from a
    // picture that went darker as a whole.
    EXPECT_NEAR(Brightness(on, static_cast<int>(other.x), 720 - static_cast<int>(other.y)), noShadow, 0.05f);
}

TEST_F(GlRenderTest, LaterCamerasDrawOverEarlierOnes) {
    Camera* back = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    back->backgroundColor = {0, 0, 1, 1};
    back->cullingMask = 0;  // draws its background only
    // Clearing only depth keeps the colours the earlier camera left, which is how its blue shows
    // around the box.
    Camera* front = MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::Depth);
    front->depth = 1;
    Prim("Box", "Headlight", {0, 0, 3}, {1, 1, 1});  // unlit pale yellow, in the middle
    const Picture both = Shoot("cameras_in_order");
    EXPECT_GT(both.At(both.width / 2, both.height / 2).g, 0.8f);  // the box, drawn by the later camera
    EXPECT_GT(both.At(5, 5).b, 0.9f);                            // the earlier camera's background
    // The other way round the solid background of the later camera covers everything.
    back->depth = 2;
    // The back camera now comes last. Its mask draws no objects, so its solid clear is what
    // removes the box.
    const Picture swapped = Shoot("cameras_swapped");
    EXPECT_GT(swapped.At(swapped.width / 2, swapped.height / 2).b, 0.9f);
}

// The player's resolution scale: the 3D view is drawn at fewer pixels and stretched over the
// whole window (not into a corner of it), while the interface keeps its full resolution.
TEST_F(GlRenderTest, AReducedResolutionScaleStretchesTheViewAndKeepsTheInterfaceSharp) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    Prim("Box", "Headlight", {0, 0, 3}, {1, 1, 1});  // pale yellow, in the middle
    // Odd sizes put some edges between screen pixels (101 * 2/3 = 67.3), which makes the exact
    // pixel count below sensitive to an interface drawn at another resolution.
    Image* plate = UiElement<Image>(MakeCanvas(), {101, 101}, {301, 151});
    plate->color = Color(1, 0, 1, 1);
    const Picture full = Shoot("scale_full");
    Screen::SetRenderScale(0.5f);
    const Picture half = Shoot("scale_half");
    // Restored before the first ASSERT, which would leave the test at once and skip anything after
    // it.
    Screen::SetRenderScale(1.0f);
    ASSERT_EQ(half.width, full.width);
    const int row = full.height / 2;
    // Where the box begins along the middle row, in the window's pixels.
    const auto edge = [&](const Picture& p) {
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, row).g > 0.5f) return x;
        return -1;
    };
    // The scan gives -1 when no box is found and 0 when it touches the left side; neither would be
    // a usable edge to compare.
    ASSERT_GT(edge(full), 0);
    // At half scale one drawn pixel covers two window pixels, so the edge may shift by that much.
    EXPECT_NEAR(edge(half), edge(full), 2) << "the same view, stretched";
    EXPECT_GT(half.At(half.width / 2, row).g, 0.8f);
    // Column 320, row 540 is the middle of the lower left quarter, where an unstretched half-size
    // view would show its box.
    EXPECT_LT(half.At(half.width / 4, half.height * 3 / 4).g, 0.2f) << "no small copy of the view in a corner";
    EXPECT_NE(half.rgb, full.rgb) << "drawn at fewer pixels";
    EXPECT_EQ(CountNear(half, {1, 0, 1}), CountNear(full, {1, 0, 1})) << "the interface at full resolution";
    EXPECT_GT(CountNear(full, {1, 0, 1}), 1000);
}

TEST_F(GlRenderTest, FlamesLightUpTheirPartOfTheView) {
    MakeCamera({0, 1, -4}, {0, 0, 0}, CameraClearFlags::SolidColor);
    GameObject* go = Make("Flames");
    go->transform().SetLocalPosition({0, 0.5f, 0});
    auto* flames = go->AddComponent<ParticleSystem>();
    flames->style = ParticleStyle::Flames;
    flames->emissionRate = 200;
    flames->startSize = 0.8f;
    // Flames need some frames to build up before there is anything to photograph.
    rt->StepFrames(20);
    ASSERT_GT(flames->particleCount(), 20);
    const Picture lit = Shoot("flames");
    // Both calls are made so that the second picture holds neither new flames nor ones already in
    // the air.
    flames->Stop();
    flames->Clear();
    const Picture dark = Shoot("flames_gone");
    const int w = lit.width, h = lit.height;
    const glm::ivec4 middle{w / 3, h / 4, w * 2 / 3, h * 3 / 4};
    const int area = (middle.z - middle.x) * (middle.w - middle.y);
    // Whatever is not near black counts as flame. The middle block is 427x360, so more than 7686
    // pixels must be lit.
    EXPECT_GT(area - CountNear(lit, {0, 0, 0}, 0.05f, middle), area / 20);
    // The same block must be wholly black without flames, which shows that the lit pixels came
    // from them.
    EXPECT_EQ(CountNear(dark, {0, 0, 0}, 0.02f, middle), area);
}

// High quality smooths the stair steps of a slanted edge and casts the sun's shadow; low keeps
// neither (the cheap path of a slow renderer).
TEST_F(GlRenderTest, LowQualityDropsShadowsAndEdgeSmoothing) {
    Light* sun = MakeSun({50, 90, 0});
    Prim("Plane", "Concrete", {0, 0, 0}, {5, 1, 5});
    Prim("Box", "Concrete", {0, 3, 0}, {1.5f, 1.5f, 1.5f});
    Camera* cam = MakeCamera({0, 12, -10}, {50, 0, 0});
    const Vec3 d = glm::normalize(sun->direction());
    const Vec3 px = cam->WorldToScreenPoint(Vec3(0, 3, 0) + d * (3.0f / -d.y));
    const int x = static_cast<int>(px.x), y = 720 - static_cast<int>(px.y);
    // An unlit pale box turned 30 degrees against black, filling the middle of a second view.
    auto edgeSteps = [](const Picture& p) {
        int mixed = 0;
        for (int yy = p.height / 4; yy < p.height * 3 / 4; ++yy)
            for (int xx = p.width / 4; xx < p.width * 3 / 4; ++xx) {
                const float b = Brightness(p, xx, yy);
                // The background is black and the box pale, so in-between tones come from edge
                // pixels that blend the two. Hard stair steps leave few of them.
                if (b > 0.15f && b < 0.6f) ++mixed;
            }
        return mixed;
    };
    // No quality is requested before this shot: the test relies on starting with shadows on.
    const Picture highShadow = Shoot("quality_high_shadow");
    RenderQuality::SetRequested(GraphicsQuality::Low);
    const Picture lowShadow = Shoot("quality_low_shadow");
    RenderQuality::SetRequested(GraphicsQuality::High);
    EXPECT_LT(Brightness(highShadow, x, y), Brightness(lowShadow, x, y) * 0.75f);

    sun->gameObject().SetActive(false);
    cam->clearFlags = CameraClearFlags::SolidColor;
    // The same camera moves up to 20 and looks level, away from the shadow scene and straight at
    // the slab.
    cam->transform().SetLocalPosition({0, 20, -4});
    cam->transform().SetLocalEulerAngles({0, 0, 0});
    MeshRenderer* slab = Prim("Box", "Headlight", {0, 20, 0}, {1.2f, 1.2f, 0.1f});
    // The turn is what makes the edges cross pixel rows at a slant; upright edges would have no
    // stair steps to smooth.
    slab->transform().SetLocalEulerAngles({0, 0, 30});
    const Picture high = Shoot("quality_high_edges");
    RenderQuality::SetRequested(GraphicsQuality::Low);
    const Picture low = Shoot("quality_low_edges");
    RenderQuality::Reset();
    // The extra 50 keeps the check meaningful when low has no blended pixels at all: 0 then asks
    // for at least 51, and 20 for at least 91.
    EXPECT_GT(edgeSteps(high), edgeSteps(low) * 2 + 50) << edgeSteps(high) << " vs " << edgeSteps(low);
}

// F4 as the player presses it: a key event through the window's own event queue, pumped by
// the running world's frame, cycles high -> auto -> low -> high, and the sun's shadow on the
// ground goes with low and comes back with high.
TEST_F(GlRenderTest, TheF4KeyCyclesTheQualityAndTheShadowFollows) {
    // Sets a known starting point, since the expected order below begins with what follows high.
    RenderQuality::SetRequested(GraphicsQuality::High);
    Light* sun = MakeSun({50, 90, 0});
    Prim("Plane", "Concrete", {0, 0, 0}, {5, 1, 5});
    Prim("Box", "Concrete", {0, 3, 0}, {1.5f, 1.5f, 1.5f});
    Camera* cam = MakeCamera({0, 12, -10}, {50, 0, 0});
    const Vec3 d = glm::normalize(sun->direction());
    const Vec3 px = cam->WorldToScreenPoint(Vec3(0, 3, 0) + d * (3.0f / -d.y));
    const int x = static_cast<int>(px.x), y = 720 - static_cast<int>(px.y);
    auto pressF4 = [&] {
        // Press and release each get their own frame, so the world sees the key go down and come
        // up again before the next press.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = SDL_SCANCODE_F4;
            e.key.keysym.sym = SDLK_F4;
            // SDL returns 1 only when the event was queued; 0 means that a filter dropped it. A
            // failed ASSERT here leaves the lambda, not the test.
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            rt->Step();
        }
    };
    const float shaded = Brightness(Shoot("f4_high"), x, y);
    const GraphicsQuality expected[] = {GraphicsQuality::Auto, GraphicsQuality::Low, GraphicsQuality::High};
    float lowLit = 0;
    for (GraphicsQuality q : expected) {
        pressF4();
        ASSERT_EQ(RenderQuality::requested(), q) << RenderQuality::Name(q);
        // The picture has to be taken inside the loop, while low is in force. For auto only the
        // request is checked, not the quality it settles on.
        if (q == GraphicsQuality::Low) {
            EXPECT_EQ(RenderQuality::active(), GraphicsQuality::Low);
            lowLit = Brightness(Shoot("f4_low"), x, y);
        }
    }
    EXPECT_EQ(RenderQuality::active(), GraphicsQuality::High);
    EXPECT_LT(shaded, lowLit * 0.75f) << "no shadow at high, or one left at low";
    EXPECT_NEAR(Brightness(Shoot("f4_high_again"), x, y), shaded, 0.02f);
    RenderQuality::Reset();
}

}  // namespace
}  // namespace st::test

namespace st::test {
namespace {

// On a 1280x720 screen a reference pixel is 2/3 of a screen pixel; regions are in screen
// pixels, rows counted from the top.
glm::ivec4 ScreenRegion(Vec2 pos, Vec2 size) {
    const float k = 2.0f / 3.0f;
    // Gives left, top, right, bottom as CountNear takes them. A card at {600, 300} sized {600,
    // 400} becomes {400, 253, 800, 520}: its top is 720 - 1000... scaled, 720 - 466.7 = 253.3, and
    // the fraction is cut off, so an outer row may be only partly covered.
    return {static_cast<int>(pos.x * k), static_cast<int>(720 - (pos.y + size.y) * k), static_cast<int>((pos.x + size.x) * k),
            static_cast<int>(720 - pos.y * k)};
}

TEST_F(GlRenderTest, ARoundedCardKeepsItsCornersClearAndDropsItsShadowBelow) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor)->backgroundColor = {0.8f, 0.8f, 0.8f, 1};
    Image* card = UiElement<Image>(MakeCanvas(), {600, 300}, {600, 400});
    card->color = Color(0, 1, 0, 1);
    card->cornerRadius = 90;
    card->shadow = 40;
    const Picture p = Shoot("rounded_card");
    ASSERT_GT(p.width, 0);
    const glm::ivec4 r = ScreenRegion({600, 300}, {600, 400});
    const int midX = (r.x + r.z) / 2;
    // The radius of 90 is 60 screen pixels. A point 30 in from both sides is about 42 from the
    // centre of the corner's arc, inside the curve, so this inset block must be solid green.
    EXPECT_EQ(CountNear(p, {0, 1, 0}, 0.06f, {r.x + 30, r.y + 30, r.z - 30, r.w - 30}), (r.z - r.x - 60) * (r.w - r.y - 60));
    // Two pixels in from both sides is about 82 from the arc's centre, outside the radius of 60.
    // Right and bottom are exclusive, so -3 there mirrors +2 on the other sides.
    for (glm::ivec2 corner : {glm::ivec2(r.x + 2, r.y + 2), glm::ivec2(r.z - 3, r.y + 2), glm::ivec2(r.x + 2, r.w - 3),
                              glm::ivec2(r.z - 3, r.w - 3)})
        EXPECT_LT(p.At(corner.x, corner.y).g, 0.9f) << corner.x << "," << corner.y;
    // Darker just below the card than just above it.
    EXPECT_LT(Brightness(p, midX, r.w + 6), 0.75f);
    // Measured 20 pixels away, where the background of 0.8 must be nearly untouched, while 6
    // pixels below the card it must be visibly darker.
    EXPECT_GT(Brightness(p, midX, r.y - 20), 0.78f);
}

TEST_F(GlRenderTest, EveryIconDrawsInsideItsSquare) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    const Vec2 pos{810, 390}, size{300, 300};
    VectorIcon* icon = UiElement<VectorIcon>(MakeCanvas(), pos, size);
    icon->color = Color(0, 1, 0, 1);
    const glm::ivec4 r = ScreenRegion(pos, size);
    const int area = (r.z - r.x) * (r.w - r.y);
    // Runs from 0 to Flag, so it needs consecutive values with Flag last, and a name table in the
    // same order. A shape added after Flag would not be drawn here.
    for (int i = 0; i <= static_cast<int>(IconShape::Flag); ++i) {
        icon->icon = static_cast<IconShape>(i);
        SCOPED_TRACE(EnumNames<IconShape>::values[i].first);
        const Picture p = Shoot("icon");
        ASSERT_GT(p.width, 0);
        // The wide tolerance and the two-pixel margin take in the softened edges of the shape, so
        // that the whole-picture count below can be required to equal this one.
        const int inside = CountNear(p, {0, 1, 0}, 0.35f, {r.x - 2, r.y - 2, r.z + 2, r.w + 2});
        EXPECT_GT(inside, area / 25);
        EXPECT_EQ(CountNear(p, {0, 1, 0}, 0.35f), inside);  // nothing outside
    }
}

TEST_F(GlRenderTest, OutlinedTextHasADarkRimRoundItsLetters) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor)->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    Text* t = UiElement<Text>(MakeCanvas(), {460, 440}, {1000, 200});
    t->text = "STUNT";
    t->SetFontSize(120);
    t->alignment = TextAnchor::MiddleCenter;
    const glm::ivec4 r = ScreenRegion({460, 440}, {1000, 200});
    // The baseline must be zero: on mid-grey, neither the background nor the plain letters may
    // count as black, so the dark pixels of the next shot belong to the rim.
    const int plain = CountNear(Shoot("text_plain"), {0, 0, 0}, 0.1f, r);
    t->outlineColor = Color(0, 0, 0, 1);
    const int outlined = CountNear(Shoot("text_outlined"), {0, 0, 0}, 0.1f, r);
    EXPECT_EQ(plain, 0);
    EXPECT_GT(outlined, 500);
}

TEST_F(GlRenderTest, TheDialLightsUpToItsValueAndTheMapShowsTheCarDot) {
    MakeCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    GameObject* canvas = MakeCanvas();
    DialGauge* dial = UiElement<DialGauge>(canvas, {100, 100}, {450, 450});
    dial->color = Color(0, 1, 0, 1);
    dial->SetValue(0.2f);
    const glm::ivec4 dr = ScreenRegion({100, 100}, {450, 450});
    const int low = CountNear(Shoot("dial_low"), {0, 1, 0}, 0.1f, dr);
    dial->SetValue(0.7f);
    const int high = CountNear(Shoot("dial_high"), {0, 1, 0}, 0.1f, dr);
    EXPECT_GT(low, 100);
    // The lit part should grow with the value, 0.7 / 0.2 = 3.5 times; the tolerance allows for the
    // ends and edges of the arc.
    EXPECT_NEAR(static_cast<float>(high) / static_cast<float>(low), 3.5f, 0.6f);

    MiniMap* map = UiElement<MiniMap>(canvas, {900, 300}, {600, 600});
    map->points = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}};
    map->markerColor = Color(1, 0, 0, 1);
    map->marker = {0.9f, 0.5f};  // on the right-hand side of the loop
    // The right-hand strip of the map, columns 900 to 1000 and rows 280 to 360 on screen. The
    // marker at {0.9, 0.5} falls at column 960, row 320, well inside it.
    const glm::ivec4 right = ScreenRegion({900 + 600 * 0.75f, 300 + 600 * 0.4f}, {600 * 0.25f, 600 * 0.2f});
    // The loop's right side also runs through this strip, so the shot without the marker shows
    // that the track itself is not counted as red.
    EXPECT_EQ(CountNear(Shoot("map_no_car"), {1, 0, 0}, 0.1f, right), 0);
    map->showMarker = true;
    EXPECT_GT(CountNear(Shoot("map_car"), {1, 0, 0}, 0.1f, right), 20);
}

}  // namespace
}  // namespace st::test
