// Frame cost of the GL renderer at 1280x720, measured as the player would feel it: one whole
// frame (simulation, shadow map, meshes, sky, particles, UI, waiting for the GPU). Run it where
// there is a display, e.g. `xvfb-run -a build/stunttracks_bench --benchmark_filter=Render`; with
// none, SDL renders off-screen through EGL. Budgets on Mesa's llvmpipe: gameplay with its HUD
// 16 ms median, the menu 5 ms.
//
// RenderMenuSceneFile and RenderGameplaySceneFile draw the game's own menu and levels scene
// files. The synthetic scenes below are built here: a winding track of 200 boxes, ramps, kerbs
// and props, a car of 11 primitives with exhaust smoke and nitro flames, a day sky, the sun's
// shadow and a HUD of 20 elements; and a menu of a turntable car behind a UI of title, mode
// buttons, coin counter and a 15-level grid.
// Set STUNT_BENCH_SHOTS=<folder> to get a PNG of each scene.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio_env/rainonoff.h"
#include "track/TrackBuilder.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/WindowSession.h"

namespace {
using namespace st;

GameObject* Prim(Scene& s, const char* mesh, const char* material, Vec3 pos, Vec3 scale, Vec3 euler = Vec3(0),
                 GameObject* parent = nullptr) {
    GameObject* go = s.CreateObject(mesh, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles(euler);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = MeshLibrary::Find(mesh);
    r->sharedMaterial = MaterialLibrary::Get(material);
    return go;
}

GameObject* Ui(Scene& s, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = s.CreateObject(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

Image* Panel(Scene& s, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, Color c) {
    auto* img = Ui(s, parent, name, anchor, pos, size)->AddComponent<Image>();
    img->color = c;
    return img;
}

Text* Label(Scene& s, GameObject* parent, const char* name, const char* text, int size, TextAnchor align,
            Vec2 anchor = {0.5f, 0.5f}, Vec2 pos = {0, 0}, Vec2 box = {0, 0}) {
    GameObject* go = Ui(s, parent, name, anchor, pos, box);
    if (box == Vec2(0)) {
        auto* rt = go->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->SetFontSize(size);
    t->alignment = align;
    return t;
}

void Sun(Scene& s, Vec3 euler) {
    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles(euler);
    sun->AddComponent<Light>();
}

void Sky(Scene& s, const char* sky) {
    auto* env = s.CreateObject("Environment")->AddComponent<RenderEnvironment>();
    env->skybox = MaterialLibrary::Get(sky);
    env->Apply();
}

GameObject* Car(Scene& s, Vec3 pos, float yaw, const char* paint, bool running) {
    GameObject* car = s.CreateObject("Car");
    car->transform().SetLocalPosition(pos);
    car->transform().SetLocalEulerAngles({0, yaw, 0});
    Prim(s, "Box", paint, {0, 0.55f, 0}, {1.8f, 0.5f, 4.0f}, Vec3(0), car);
    Prim(s, "Box", "Glass", {0, 1.0f, -0.2f}, {1.5f, 0.45f, 2.0f}, Vec3(0), car);
    Prim(s, "Box", paint, {0, 1.05f, -1.85f}, {1.7f, 0.08f, 0.35f}, Vec3(0), car);  // spoiler
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) Prim(s, "Cylinder", "Tyre", {x, 0.38f, z}, {0.75f, 0.14f, 0.75f}, {0, 0, 90}, car);
    for (float x : {-0.6f, 0.6f}) Prim(s, "Box", "BrakeLight", {x, 0.62f, -2.0f}, {0.4f, 0.12f, 0.05f}, Vec3(0), car);
    for (float x : {-0.5f, 0.5f}) Prim(s, "Cylinder", "Concrete", {x, 0.35f, -2.05f}, {0.12f, 0.1f, 0.12f}, {90, 0, 0}, car);
    // Exhaust smoke and nitro flames, blowing out of the back.
    for (float x : {-0.5f, 0.5f}) {
        if (!running) break;
        GameObject* fx = s.CreateObject("Exhaust", car);
        fx->transform().SetLocalPosition({x, 0.35f, -2.15f});
        fx->transform().SetLocalEulerAngles({-90, 0, 0});
        auto* smoke = fx->AddComponent<ParticleSystem>();
        smoke->style = ParticleStyle::Smoke;
        smoke->emissionRate = 30;
        smoke->startSpeed = 1.5f;
        smoke->startSize = 0.35f;
        smoke->endSizeScale = 3.0f;
        GameObject* fl = s.CreateObject("Flames", car);
        fl->transform().SetLocalPosition({x, 0.35f, -2.15f});
        fl->transform().SetLocalEulerAngles({-90, 0, 0});
        auto* flames = fl->AddComponent<ParticleSystem>();
        flames->style = ParticleStyle::Flames;
        flames->emissionRate = 60;
        flames->startSpeed = 4;
        flames->startLifetime = 0.35f;
        flames->startSize = 0.3f;
        flames->endSizeScale = 0.4f;
        flames->coneAngle = 8;
    }
    return car;
}

// The stunt track: 120 road boxes along a gentle S, kerbs, ramps with arrow strips and props.
void Track(Scene& s) {
    Prim(s, "Plane", "Grass", {0, 0, 300}, {80, 1, 80});
    int pieces = 0;
    Vec3 p(0, 0, -20);
    float heading = 0;
    for (int i = 0; i < 120; ++i, ++pieces) {
        const float turn = 2.2f * std::sin(static_cast<float>(i) * 0.08f);
        heading += turn;
        const Vec3 fwd(std::sin(glm::radians(heading)), 0, std::cos(glm::radians(heading)));
        const Vec3 c = p + fwd * 5.0f;
        Prim(s, "Box", i == 2 ? "Checker" : "Asphalt", c + Vec3(0, 0.25f, 0), {10, 0.5f, 10.4f}, {0, heading, 0});
        if (i % 3 == 0) {
            const Vec3 right(fwd.z, 0, -fwd.x);
            for (float side : {-1.0f, 1.0f}) {
                Prim(s, "Box", "Kerb", c + right * (5.3f * side) + Vec3(0, 0.35f, 0), {0.6f, 0.3f, 10.4f}, {0, heading, 0});
                ++pieces;
            }
        }
        if (i % 6 == 3 && pieces < 200) {
            Prim(s, "Wedge", "Arrows", c + Vec3(0, 1.0f, 0), {6, 1.0f, 5}, {0, heading, 0});
            ++pieces;
        }
        p += fwd * 10.0f;
    }
    for (int i = 0; pieces < 200; ++i, ++pieces) {
        const float a = static_cast<float>(i) * 0.7f;
        const Vec3 at(std::sin(a) * (20 + i % 7 * 6.0f), 0, 15.0f + static_cast<float>(i) * 9.0f);
        if (i % 3 == 0) Prim(s, "Cylinder", "Concrete", at + Vec3(0, 3, 0), {1.2f, 3, 1.2f});
        else if (i % 3 == 1) Prim(s, "Sphere", "CarYellow", at + Vec3(0, 1.5f, 0), {3, 3, 3});
        else Prim(s, "Box", "CarBlue", at + Vec3(0, 1, 0), {2, 2, 2}, {0, a * 40, 0});
    }
}

void Hud(Scene& s) {
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    const Color dark(0.05f, 0.07f, 0.10f, 0.65f), white(1, 1, 1, 1), gold(1.0f, 0.8f, 0.15f, 1);
    Image* coins = Panel(s, canvas, "CoinPanel", {0, 1}, {170, -60}, {300, 80}, dark);
    Label(s, &coins->gameObject(), "CoinText", "1250", 54, TextAnchor::MiddleCenter)->color = gold;
    Image* level = Panel(s, canvas, "LevelPanel", {0.5f, 1}, {0, -60}, {360, 80}, dark);
    Label(s, &level->gameObject(), "LevelText", "LEVEL 3", 50, TextAnchor::MiddleCenter);
    Image* speed = Panel(s, canvas, "SpeedPanel", {1, 0}, {-200, 220}, {300, 120}, dark);
    Label(s, &speed->gameObject(), "SpeedText", "124 km/h", 52, TextAnchor::MiddleCenter);
    Image* gaugeBack = Panel(s, canvas, "NitroBack", {1, 0}, {-200, 420}, {200, 200}, {0, 0, 0, 0.5f});
    Image* gauge = Panel(s, &gaugeBack->gameObject(), "NitroGauge", {0.5f, 0.5f}, {0, 0}, {180, 180}, {0.2f, 0.8f, 1, 1});
    gauge->imageType = ImageType::Filled;
    gauge->fillMethod = FillMethod::Radial360;
    gauge->SetFillAmount(0.7f);
    Label(s, &gaugeBack->gameObject(), "NitroText", "NOS", 40, TextAnchor::MiddleCenter);
    const char* buttons[][2] = {{"Gas", "GAS"}, {"Brake", "BRAKE"}, {"Left", "<"}, {"Right", ">"}};
    const Vec2 at[] = {{-460, 130}, {-760, 130}, {160, 130}, {420, 130}};
    const Vec2 anchors[] = {{1, 0}, {1, 0}, {0, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Image* b = Panel(s, canvas, buttons[i][0], anchors[i], at[i], {220, 160}, {1, 1, 1, 0.35f});
        b->gameObject().AddComponent<Button>();
        Label(s, &b->gameObject(), "Label", buttons[i][1], 46, TextAnchor::MiddleCenter);
    }
    Image* pause = Panel(s, canvas, "Pause", {1, 1}, {-90, -90}, {110, 110}, dark);
    pause->gameObject().AddComponent<Button>();
    Label(s, &pause->gameObject(), "Label", "II", 56, TextAnchor::MiddleCenter);
}

void Menu(Scene& s) {
    GameObject* cam = s.CreateObject("Camera");
    cam->transform().SetLocalPosition({0, 2.2f, -7.5f});
    cam->transform().SetLocalEulerAngles({12, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {0.10f, 0.12f, 0.20f, 1};
    Sun(s, {45, -35, 0});
    Prim(s, "Cylinder", "Concrete", {0, -0.05f, 0}, {7, 0.05f, 7});
    Car(s, {0, 0, 0}, 35, "CarRed", false);  // parked in the garage: engine off
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Label(s, canvas, "Title", "STUNT TRACKS", 110, TextAnchor::MiddleCenter, {0.5f, 1}, {0, -110}, {1400, 160})->color =
        Color(1.0f, 0.8f, 0.1f, 1);
    Image* coins = Panel(s, canvas, "CoinPanel", {1, 1}, {-200, -70}, {320, 90}, {0, 0, 0, 0.6f});
    Label(s, &coins->gameObject(), "CoinText", "12500", 56, TextAnchor::MiddleCenter)->color = Color(1, 0.85f, 0.2f, 1);
    const char* modes[] = {"LEVELS", "DIFFICULT", "FREE STUNT", "RACE"};
    for (int i = 0; i < 4; ++i) {
        Image* b = Panel(s, canvas, modes[i], {0, 0.5f}, {260, 220 - 140.0f * static_cast<float>(i)}, {420, 110},
                         {0.15f, 0.45f + 0.1f * static_cast<float>(i), 0.9f, 0.9f});
        b->gameObject().AddComponent<Button>();
        Label(s, &b->gameObject(), "Label", modes[i], 48, TextAnchor::MiddleCenter);
    }
    Image* grid = Panel(s, canvas, "LevelGrid", {1, 0.5f}, {-420, -40}, {720, 520}, {0, 0, 0, 0.45f});
    for (int i = 0; i < 15; ++i) {
        Image* b = Panel(s, &grid->gameObject(), "Level", {0, 1}, {80 + 140.0f * static_cast<float>(i % 5), -90 - 170.0f * static_cast<float>(i / 5)},
                         {120, 130}, i < 5 ? Color(0.95f, 0.6f, 0.1f, 1) : Color(0.4f, 0.4f, 0.45f, 1));
        b->gameObject().AddComponent<Button>();
        Label(s, &b->gameObject(), "Number", std::to_string(i + 1).c_str(), 52, TextAnchor::MiddleCenter);
    }
}

void Gameplay(Scene& s) {
    Sky(s, "SkyDay");
    Sun(s, {50, -40, 0});
    Track(s);
    GameObject* car = Car(s, {0, 0.5f, 6}, 0, "CarRed", true);
    GameObject* cam = s.CreateObject("ChaseCamera");
    cam->tag = "MainCamera";
    cam->transform().SetLocalPosition(car->transform().position() + Vec3(0, 3.2f, -8.5f));
    cam->transform().SetLocalEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 800;
    GameObject* coins = s.CreateObject("Sparkles");
    coins->transform().SetLocalPosition({0, 1.5f, 40});
    auto* sp = coins->AddComponent<ParticleSystem>();
    sp->style = ParticleStyle::Sparkles;
    sp->shapeRadius = 1.5f;
    sp->startSpeed = 0.5f;
    for (int i = 0; i < 6; ++i)
        Prim(s, "Cylinder", "Coin", {0, 1.5f, 30.0f + 6.0f * static_cast<float>(i)}, {1, 0.08f, 1}, {90, 0, 0});
    Hud(s);
}

// One window for all the benchmarks.
WindowSession* Session(std::string& why) {
    static std::unique_ptr<WindowSession> session;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings ws;
        ws.vsync = false;
        session = WindowSession::Open(ws, reason);
    }
    why = reason;
    return session.get();
}

void RunScene(benchmark::State& state, const std::function<void(Runtime&)>& build, const char* shotName,
              GraphicsQuality quality = GraphicsQuality::High) {
    std::string why;
    WindowSession* session = Session(why);
    if (!session) {
        state.SkipWithError(("no GL window: " + why).c_str());
        return;
    }
    Runtime rt;
    if (!session->Attach(rt, false, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    // A fixed quality: the automatic choice would switch part-way through the measurement.
    RenderQuality::SetRequested(quality);
    build(rt);
    auto* gl = dynamic_cast<GlRenderer*>(&rt.system<RenderSystem>()->renderer());
    gl->SetFinishEachFrame(true);
    for (int i = 0; i < 30; ++i) rt.Step();  // warm up: uploads, particles filled in
    std::vector<double> ms;
    ms.reserve(4096);
    // All threads' processor time (the rasteriser's too): the work a frame takes, which the
    // machine's other load does not change the way it changes the wall clock.
    auto cpuMs = [] {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
                static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-3);
    };
    const double cpu0 = cpuMs();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    const double cpuPerFrame = ms.empty() ? 0 : (cpuMs() - cpu0) / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["work_ms"] = cpuPerFrame;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["draws"] = gl->stats().drawCalls;
    state.counters["tris"] = gl->stats().triangles;
    state.counters["particles"] = gl->stats().particles;
    state.SetLabel(gl->description() + ", " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    if (const char* dir = std::getenv("STUNT_BENCH_SHOTS")) session->CaptureNow(rt, std::string(dir) + "/" + shotName);
}

void RenderGameplayFrame(benchmark::State& state) {
    RunScene(state, [](Runtime& rt) { Gameplay(rt.NewScene("bench")); }, "gameplay.png");
}
void RenderMenuFrame(benchmark::State& state) {
    RunScene(state, [](Runtime& rt) { Menu(rt.NewScene("bench")); }, "menu.png");
}

// The game's own scene files, as the player gets them (the menu with its panels and buttons).
// `withUi` false switches the scene's canvas off, so a pair of runs shows what the interface costs.
// The profile a levels-mode level starts from, in the runtime about to load it.
void LevelProfile(int level, bool tutorialSeen) {
    PrefStore::SetInt("Mode", 1);
    PrefStore::SetInt("levelsmode", 0);
    PrefStore::SetInt("CurrentLevel", level);
    if (tutorialSeen) PrefStore::SetInt("Check", 1);
}

void RenderSceneFile(benchmark::State& state, const char* file, int buildIndex, const char* shotName, bool withUi = true,
                     int level = 0) {
    RunScene(state, [&](Runtime& rt) {
        if (level > 0) LevelProfile(level, false);
        rt.ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + file, buildIndex));
        if (GameObject* canvas = withUi ? nullptr : rt.Find("Canvas")) canvas->SetActive(false);
    }, shotName);
}
void RenderMenuSceneFile(benchmark::State& state) { RenderSceneFile(state, "menu.json", 1, "menu-file.png"); }
// Level 1 of the levels mode as the menu opens it: the car at the start line behind the chase
// camera, the track, sky and HUD.
void RenderLevelOne(benchmark::State& state, bool withUi) {
    RenderSceneFile(state, "levels.json", 2, withUi ? "gameplay-file.png" : "gameplay-file-no-ui.png", withUi, 1);
}
void RenderGameplaySceneFile(benchmark::State& state) { RenderLevelOne(state, true); }
// The same frame without the HUD and driving controls: the difference is the interface's cost.
void RenderGameplaySceneFileWithoutUi(benchmark::State& state) { RenderLevelOne(state, false); }

// Level 2 in the rain against the same frame dry: the rain's thousands of streaks following
// the camera and its overlay on the screen (budget: within 1.3x of the dry frame).
void RenderLevelTwo(benchmark::State& state, bool rain) {
    RunScene(state, [rain](Runtime& rt) {
        LevelProfile(2, true);
        rt.ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt.StepFrames(2);
        if (rain)
            if (auto* weather = rt.FindObjectOfType<rainonoff>()) weather->rainon();
    }, rain ? "gameplay-rain.png" : "gameplay-dry.png");
}
void RenderRainyGameplayFrame(benchmark::State& state) { RenderLevelTwo(state, true); }
void RenderDryGameplayFrame(benchmark::State& state) { RenderLevelTwo(state, false); }

// One level of each look, at its start line as the player gets it: level 1 (day), 2 (rain and
// fog), 6 (the moon), 8 (far fog) and 15, the busiest of the set, side by side in one run, at
// high graphics quality (high:1) and low (high:0).
void RenderLevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const GraphicsQuality quality = state.range(1) ? GraphicsQuality::High : GraphicsQuality::Low;
    const std::string shot = "level" + std::to_string(level) + (state.range(1) ? "" : "-low") + ".png";
    RunScene(state, [level](Runtime& rt) {
        LevelProfile(level, true);
        rt.ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt.StepFrames(2);
    }, shot.c_str(), quality);
}
BENCHMARK(RenderLevelFrame)
    ->ArgNames({"level", "high"})
    ->ArgsProduct({{1, 2, 6, 8, 15}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// A level of each theme (1 meadow, 6 moon, 8 desert, 15 night) with its scenery and, beside
// it in the same run, with the scenery switched off: what the surroundings cost.
void RenderThemedLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool scenery = state.range(1) != 0;
    const std::string shot = "scenery-level" + std::to_string(level) + (scenery ? "" : "-bare") + ".png";
    RunScene(state, [level, scenery](Runtime& rt) {
        LevelProfile(level, true);
        rt.ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/levels.json", 2));
        rt.StepFrames(2);
        if (scenery) return;
        for (TrackBuilder* b : rt.FindObjectsOfType<TrackBuilder>())
            if (Transform* t = b->built() ? b->transform().Find("Track/Scenery") : nullptr) t->gameObject().SetActive(false);
    }, shot.c_str());
}

BENCHMARK(RenderThemedLevel)->ArgNames({"level", "scenery"})
    ->Args({1, 1})->Args({1, 0})->Args({6, 1})->Args({6, 0})->Args({8, 1})->Args({8, 0})->Args({15, 1})->Args({15, 0})
    ->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RenderGameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RenderDryGameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RenderRainyGameplayFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RenderMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RenderMenuSceneFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RenderGameplaySceneFile)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RenderGameplaySceneFileWithoutUi)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
