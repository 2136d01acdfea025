#include "platform/app/Engine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/AutomationScript.h"
#include "platform/app/StateDump.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PrefStore.h"
#include "platform/window/WindowSession.h"

namespace st {
namespace {
std::atomic<int> g_signal{0};
extern "C" void onSignal(int sig) { g_signal = sig; }

std::vector<std::string>& buildList() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

bool Engine::LoadBuildList(std::string& error) {
    const std::string path = Assets::Root() + "/scenes/build.json";
    std::string text;
    if (!Assets::ReadText(path, text)) {
        error = path + ": cannot read the list of scenes";
        return false;
    }
    try {
        auto doc = nlohmann::json::parse(text, nullptr, true, true);
        if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
            error = path + ": /scenes: expected an array of scene files";
            return false;
        }
        buildList().clear();
        for (size_t i = 0; i < doc["scenes"].size(); ++i) {
            const auto& s = doc["scenes"][i];
            if (!s.is_string()) {
                error = path + ": /scenes/" + std::to_string(i) + ": expected a file name";
                return false;
            }
            const std::string full = Assets::Resolve(Assets::Root() + "/scenes", s.get<std::string>());
            if (full.empty()) {
                error = path + ": /scenes/" + std::to_string(i) + ": outside the assets folder";
                return false;
            }
            buildList().push_back(full);
        }
    } catch (const nlohmann::json::exception& e) {
        error = path + ": malformed JSON: " + e.what();
        return false;
    }
    SceneManager::SetBuildCount(static_cast<int>(buildList().size()));
    SceneManager::SetSource([](int index) -> std::unique_ptr<Scene> {
        if (index < 0 || index >= static_cast<int>(buildList().size())) return nullptr;
        return SceneLoader::TryLoadFile(buildList()[index], index);
    });
    return true;
}

std::function<int(Options&)>& Engine::gameOptions() {
    static std::function<int(Options&)> fn;
    return fn;
}

int Engine::Run(const Options& o, const char* argv0) {
    if (!o.log.empty()) Log::OpenFile(o.log);
    Log::SetStderr(o.verbose);
    Assets::SetRoot(Assets::Locate(argv0 ? argv0 : ""));
    Device::OverrideMemory(o.deviceMemoryMb);
    Device::OverrideReachability(o.online);

    bool headless = o.headless;

    // Everything that can be refused is checked before the first frame runs.
    AutomationScript script;
    if (!o.script.empty()) {
        std::string err;
        if (!script.Load(o.script, err)) {
            std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
            return 2;
        }
    }
    std::string err;
    if (!LoadBuildList(err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 1;
    }
    if (o.scene >= static_cast<int>(buildList().size())) {
        std::fprintf(stderr, "stunttracks: --scene %d: there are %zu scenes\n", o.scene, buildList().size());
        return 2;
    }

    if (!Ads::Configure(o.ads, o.seed, err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 2;
    }
    Analytics::Configure(o.analytics);

    AudioSystem::SetDefaultWavOutput(o.audioOut);

    PrefStore& prefs = PrefStore::Current();
    if (o.profile.empty())
        prefs.OpenDefault();
    else
        prefs.Open(o.profile);

    Options opts = o;
    if (auto& game = gameOptions()) {
        if (int code = game(opts); code >= 0) {
            prefs.Close();
            return code;
        }
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // A window when there is a display; otherwise the same game, headless.
    std::unique_ptr<WindowSession> window;
    if (!headless) {
        std::string why;
        window = WindowSession::Open(WindowSettings{}, why);
        if (!window) {
            std::fprintf(stderr, "stunttracks: %s; running headless\n", why.c_str());
            Log::Info("no window: " + why);
            headless = true;
        }
    }

    int code = 0;
    {
        RuntimeOptions ro;
        ro.virtualClock = headless;
        ro.seed = o.seed;
        Runtime rt(ro);
        if (window) {
            std::string why;
            if (window->Attach(rt, o.audioOut.empty(), why)) {
                Application::setHeadless(false);
                std::fprintf(stderr, "stunttracks: window open (%s)\n", window->Describe().c_str());
            } else {
                std::fprintf(stderr, "stunttracks: %s; running headless\n", why.c_str());
                Log::Info("no window: " + why);
                window.reset();
                headless = true;
            }
        }
        std::unique_ptr<Scene> first;
        try {
            first = SceneLoader::LoadFile(buildList()[opts.scene], opts.scene);
        } catch (const SceneLoadError& e) {
            std::fprintf(stderr, "stunttracks: %s\n", e.what());
            Log::Error(std::string("scene not loaded: ") + e.what());
            Ads::Install(nullptr);
            Analytics::Install(nullptr);
            prefs.Close();
            return 1;
        }
        rt.onPollInput = [&script](Runtime& r) { script.RunDue(r); };
        rt.onEndOfFrame = [&prefs](Runtime&) { prefs.CommitFrame(); };
        rt.ReplaceScene(std::move(first));

        // Without a limit or a script a headless run keeps real time, as a player would see it.
        const bool paced = !o.frames && !o.seconds && o.script.empty();
        const auto start = std::chrono::steady_clock::now();
        const int64_t endUs = o.seconds ? static_cast<int64_t>(*o.seconds * 1e6 + 0.5) : -1;
        auto lastFrame = start;
        Application::ResetQuit();
        while (!Application::quitRequested() && g_signal == 0) {
            if (o.frames && rt.clock().frame >= *o.frames) break;
            if (endUs >= 0 && rt.clock().unscaledUs >= endUs) break;
            if (window) {
                // Windowed: the real clock.
                const auto now = std::chrono::steady_clock::now();
                const int64_t dt = rt.clock().frame == 0
                                       ? rt.frameLengthUs(1)
                                       : std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrame).count();
                lastFrame = now;
                rt.Step(dt);
                window->Pace(now, rt.targetFrameRate());
                continue;
            }
            rt.Step();
            if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(rt.clock().unscaledUs));
        }
        if (g_signal != 0) Log::Info("stopped by signal " + std::to_string(g_signal.load()));
        if (!o.screenshot.empty()) {
            if (!window) {
                std::fprintf(stderr, "stunttracks: --screenshot: nothing is rendered headless; no picture written\n");
            } else if (!window->CaptureNow(rt, o.screenshot)) {
                std::fprintf(stderr, "stunttracks: cannot write the screenshot to %s\n", o.screenshot.c_str());
                code = 1;
            }
        }
        if (!o.dump.empty() && !StateDump::Write(rt, o.dump)) {
            std::fprintf(stderr, "stunttracks: cannot write the dump to %s\n", o.dump.c_str());
            code = 1;
        }
        prefs.CommitFrame();
    }
    // The ad network's worker stops and the analytics file gets its last events.
    Ads::Install(nullptr);
    Analytics::Install(nullptr);
    prefs.Close();
    Log::Shutdown();
    return code;
}

}  // namespace st
