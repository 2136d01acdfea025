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
#include "platform/app/BuildInfo.h"
#include "platform/app/ReplayFile.h"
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

int Engine::Run(const Options& given, const char* argv0) {
    Options o = given;
    if (!o.log.empty()) Log::OpenFile(o.log);
    Log::SetStderr(o.verbose);
    Assets::SetRoot(Assets::Locate(argv0 ? argv0 : ""));
    Log::Info("Assets: " + Assets::Root());
    Device::OverrideMemory(o.deviceMemoryMb);
    Device::OverrideReachability(o.online);

    // Everything that can be refused is checked before the first frame runs.
    std::string err;
    ReplayFile replay;
    if (!o.replay.empty()) {
        if (!replay.Load(o.replay, err)) {
            std::fprintf(stderr, "stunttracks: --replay %s\n", err.c_str());
            return 2;
        }
        const std::string mismatch = replay.Mismatch(BuildInfo::Describe(), ReplayFile::LevelVersions(replay.level));
        if (!mismatch.empty()) {
            std::fprintf(stderr, "stunttracks: --replay %s: %s; not played\n", o.replay.c_str(), mismatch.c_str());
            return 2;
        }
        // The run is the recorded one: its command line, its script, its length.
        o.seed = replay.seed;
        o.scene = replay.scene;
        o.level = replay.level;
        o.bot = replay.bot;
        o.frames = replay.frames;
        o.seconds.reset();
        o.script.clear();
    }
    if (!o.record.empty() && !o.headless) {
        // A window's devices are not captured: such a replay would not play back the same.
        std::fprintf(stderr, "stunttracks: --record: only --headless runs can be recorded\n");
        return 2;
    }
    bool headless = o.headless;

    AutomationScript script;
    std::string scriptText;
    if (!o.script.empty() && !Assets::ReadText(o.script, scriptText)) {
        std::fprintf(stderr, "stunttracks: %s: cannot read the script\n", o.script.c_str());
        return 2;
    }
    if (!o.replay.empty()) scriptText = replay.script;
    if (!scriptText.empty() && !script.Parse(scriptText, o.replay.empty() ? o.script : o.replay, err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 2;
    }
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
    if (!o.replay.empty()) {
        // A replay starts from the recorded profile and saves nothing.
        prefs.Reset();
        for (const auto& [key, value] : replay.profile) prefs.Set(key, value);
    } else if (o.profile.empty()) {
        prefs.OpenDefault();
    } else {
        prefs.Open(o.profile);
    }
    ReplayFile recording;
    if (!o.record.empty()) {
        recording.build = BuildInfo::Describe();
        recording.seed = o.seed;
        recording.scene = o.scene;
        recording.level = o.level;
        recording.bot = o.bot;
        recording.levels = ReplayFile::LevelVersions(o.level);
        recording.profile = prefs.Entries();
        recording.script = scriptText;
    }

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
        ro.virtualClock = headless || !o.replay.empty();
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
            if (window && !o.replay.empty()) {
                // A windowed replay shows the recorded frames at their recorded length.
                rt.Step();
                window->Pace(std::chrono::steady_clock::now(), rt.targetFrameRate());
                continue;
            }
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
        if (!o.record.empty()) {
            recording.frames = rt.clock().frame;
            if (!recording.Save(o.record, err)) {
                std::fprintf(stderr, "stunttracks: --record %s\n", err.c_str());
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
