// Steady-state frames allocate nothing: once a scene has been drawn a few times, drawing it
// again (shadow map, meshes, sky, particles, UI) and simulating its particles and input make
// no heap allocations. Counted with a replacement operator new that only counts while asked.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkidMarks.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/GlTestWindow.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DialGauge.h"
#include "platform/ui/Image.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTransition.h"
#include "platform/ui/VectorIcon.h"

namespace {
// Proves that repeated frames make no heap allocations through the replaced operator new. The
// operators below pass requests to Counted, which adds to g_allocations only while g_counting is
// set, so building the scene costs nothing in the tally. The test fills a world with many kinds of
// drawable, warms it up, checks the counter with one known allocation, then counts over 30 frames.
// The order matters: buffers must reach their working size before counting starts.
std::atomic<bool> g_counting{false};
// Atomic because operator new may be called from any thread. Relaxed order is enough, as only the
// total matters and no other data is published through it.
std::atomic<long> g_allocations{0};
void* Counted(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a non-null pointer even for size zero; so zero is raised to one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// These replace the global operators for the whole program they are linked into, not just this
// test. With g_counting off, the extra cost is one atomic load.
void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
// Counted reports failure by throwing, and an exception leaving a noexcept function would end the
// program, so it is turned into the null that nothrow callers expect.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Counted(n);
    } catch (...) {
        return nullptr;
    }
}
// The memory came from malloc, so each form of delete has to hand it to free; the sized forms can
// ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace st::test {
namespace {

class RenderAllocationTest : public GlTest {};

TEST_F(RenderAllocationTest, SteadyFramesAllocateNothing) {
    GameObject* sun = Make("Sun");
    sun->transform().SetLocalEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    GameObject* cam = Make("Camera");
    cam->transform().SetLocalPosition({0, 4, -10});
    cam->transform().SetLocalEulerAngles({15, 0, 0});
    cam->AddComponent<Camera>();
    const char* materials[] = {"Asphalt", "Kerb", "Arrows", "Water", "CarRed"};
    const char* meshes[] = {"Box", "Wedge", "Sphere", "Cylinder"};
    // The mesh repeats every 4 and the material every 5, so 60 pieces cover all 20 pairs three
    // times. Piece 7, for example, is a Cylinder in Arrows at x = -5, z = 7.
    for (int i = 0; i < 60; ++i) {
        GameObject* go = Make("piece");
        go->transform().SetLocalPosition({static_cast<float>(i % 6) * 3 - 8, 0, static_cast<float>(i)});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = MeshLibrary::Find(meshes[i % 4]);
        r->sharedMaterial = MaterialLibrary::Get(materials[i % 5]);
    }
    for (ParticleStyle style : {ParticleStyle::Smoke, ParticleStyle::Flames, ParticleStyle::Confetti, ParticleStyle::Fireworks,
                                ParticleStyle::Sparks}) {
        auto* p = Make("fx")->AddComponent<ParticleSystem>();
        p->style = style;
        p->emissionRate = 40;
        // At 40 per second and half a second of life, about 20 emitted particles are alive at
        // once, a level reached early in the warm-up.
        p->startLifetime = 0.5f;
    }
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 10; ++i) {
        GameObject* go = Make("ui", canvas);
        auto* rt2 = go->AddComponent<RectTransform>();
        rt2->anchoredPosition = {static_cast<float>(i) * 60 - 300, 300};
        auto* img = go->AddComponent<Image>();
        img->imageType = ImageType::Filled;
        img->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::Vertical;
        img->SetFillAmount(0.6f);
        GameObject* label = Make("label", go);
        label->AddComponent<RectTransform>();
        auto* t = label->AddComponent<Text>();
        t->text = "1250 coins";
        t->SetFontSize(30);
    }
    // Skid marks laid every frame, round their whole pool and on.
    auto* marks = Make("marks")->AddComponent<SkidMarks>();
    marks->maxSegments = 16;
    float along = 0;
    // Captures along by reference, so the counted frames carry the same track on from where the
    // laying loop ended. LateUpdate is called by hand because those frames do not step the world.
    auto slide = [&] {
        along += 0.5f;
        marks->Add(0, {1, 0, along}, {0, 1, 0});
        marks->LateUpdate();
    };
    // 40 additions against a limit of 16 take the pool past its wrap before counting begins.
    for (int i = 0; i < 40; ++i) slide();
    // The styled look: a rounded card fading in, a held button, outlined and glowing text, every
    // icon, the dial and the track map.
    GameObject* card = Make("card", canvas);
    card->AddComponent<RectTransform>()->sizeDelta = {900, 500};
    auto* cardImage = card->AddComponent<Image>();
    cardImage->cornerRadius = 36;
    cardImage->gradient = 0.4f;
    cardImage->shadow = 28;
    cardImage->borderWidth = 3;
    // Longer than the two seconds of warm-up, and no world step follows that, so the transition is
    // caught part way.
    card->AddComponent<UiTransition>()->duration = 5;  // still running while frames are counted
    GameObject* held = Make("held", card);
    held->AddComponent<RectTransform>()->sizeDelta = {300, 100};
    held->AddComponent<Image>()->cornerRadius = 24;
    held->AddComponent<Button>()->Hold(true);
    auto* title = Make("title", card)->AddComponent<Text>();
    title->text = "LEVEL CLEARED!";
    title->SetFontSize(80);
    title->outlineColor = Color(0, 0, 0, 0.8f);
    title->glowColor = Color(1, 0.6f, 0.1f, 0.5f);
    // Relies on the IconShape values running without gaps from 0 to Flag; a shape added after Flag
    // would not be drawn here.
    for (int i = 0; i <= static_cast<int>(IconShape::Flag); ++i) {
        GameObject* go = Make("icon", canvas);
        go->AddComponent<RectTransform>()->anchoredPosition = {static_cast<float>(i) * 70 - 600, -300};
        auto* icon = go->AddComponent<VectorIcon>();
        icon->icon = static_cast<IconShape>(i);
        icon->crossed = i % 3 == 0;
    }
    GameObject* dial = Make("dial", canvas);
    dial->AddComponent<RectTransform>()->sizeDelta = {230, 230};
    dial->AddComponent<DialGauge>()->SetValue(0.8f);
    GameObject* mapGo = Make("map", canvas);
    mapGo->AddComponent<RectTransform>()->sizeDelta = {300, 300};
    auto* map = mapGo->AddComponent<MiniMap>();
    // The last angle is 159 * 0.04 = 6.36 radians, just over a full turn, so the loop closes.
    // Coordinates stay between 0.1 and 0.9.
    for (int i = 0; i < 160; ++i)
        map->points.push_back({0.5f + 0.4f * std::cos(i * 0.04f), 0.5f + 0.4f * std::sin(i * 0.04f)});
    map->showMarker = true;

    // RenderFrame and the overlay are reached through the GL renderer itself; with another
    // renderer the cast gives null and the assert ends the test.
    auto* gl = dynamic_cast<GlRenderer*>(&rt->system<RenderSystem>()->renderer());
    ASSERT_TRUE(gl);
    gl->ToggleOverlay();  // the frame-time overlay too
    RenderWorld& world = rt->system<RenderSystem>()->world();
    // Warm up: the first frames upload meshes and textures and fill the particle pools (the
    // fireworks' sparks take their first second).
    rt->StepSeconds(2.0f);
    InputSystem* in = rt->system<InputSystem>();
    // The counter counts (a replacement that never ran would make the test pass for nothing).
    g_counting = true;
    // One new expression must give a tally of exactly 1, which also shows that nothing else was
    // counted in between.
    delete new int(1);
    g_counting = false;
    ASSERT_EQ(g_allocations.load(), 1);
    // Takes the probe back out of the tally, so that the final zero speaks for the frames alone.
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 30; ++i) {
        slide();
        // The index runs from 0 to 145, inside the 160 points, and the marker moves every frame so
        // the map is not drawn from unchanged input.
        map->marker = map->points[static_cast<size_t>(i) * 5];
        dial->GetComponent<DialGauge>()->SetValue(static_cast<float>(i) / 30);
        // Drawing, particles and input are called directly instead of through rt->Step, which
        // keeps any other work of a world step out of the count.
        gl->RenderFrame(*rt, world);
        // 30 frames of 1/60 second add up to 0.5 seconds, one full startLifetime, so particles die
        // and are replaced while the counter runs.
        for (ParticleSystem* p : world.particleSystems()) p->Simulate(1.0f / 60);
        in->PollInput(*rt);
        in->EndFrame(*rt);
    }
    // Switched off before the checks, since the test framework may allocate while reporting.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // After 70 additions in all the count still sits at the limit, so the counted frames were
    // reusing segments.
    EXPECT_EQ(marks->segmentCount(), 16);
}

}  // namespace
}  // namespace st::test
