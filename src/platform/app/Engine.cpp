/*
 * Drives one run of the process from its parsed options to its exit code. Setup settles log,
 * assets, replay, script and scene list, then creates the runtime, tries for a window, puts a
 * recorder or a player in front of the input source and loads the first scene. Frames then come
 * from Loop, or from BenchmarkRun in a benchmark, and Finish writes its outputs while runtime and
 * window still exist. Teardown, called by the destructor, frees the runtime before the things it
 * points into. A replay overwrites parts of the copied options, so later steps must read o_, not
 * what the caller passed.
 */
#include "platform/app/Engine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/AutomationScript.h"
#include "platform/app/BenchmarkRun.h"
#include "platform/app/BuildInfo.h"
#include "platform/app/InputPlayback.h"
#include "platform/app/InputRecorder.h"
#include "platform/app/ReplayPacer.h"
#include "platform/app/ReplayFile.h"
#include "platform/app/RunLog.h"
#include "platform/app/StateDump.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Application.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/ProfileSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/window/WindowSession.h"

namespace st {
namespace {
// Set by the signal handler and polled between frames, so a stop lets the current frame complete
// and Finish still runs. Zero means that no signal has come.
std::atomic<int> g_signal{0};
// A handler may do little more than store into an atomic: logging or tearing down here could wait
// for a lock that the interrupted thread holds.
extern "C" void onSignal(int sig) { g_signal = sig; }

// Shared by LoadBuildList, Setup and the scene source. The source captures nothing and reads this
// list when it is called, so the list has to live as long as the process.
std::vector<std::string>& buildList() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

// An entry's position in the array is its build index. The scene count and the source are
// registered only after every entry has passed its checks.
bool Engine::LoadBuildList(std::string& error) {
    const std::string path = Assets::Root() + "/scenes/build.json";
    std::string text;
    if (!Assets::ReadText(path, text)) {
        error = path + ": cannot read the list of scenes";
        return false;
    }
    try {
        // The last two arguments let a parse error throw, which the catch below turns into the
        // error text, and allow comments in the file.
        auto doc = nlohmann::json::parse(text, nullptr, true, true);
        // For a document that is not an object, contains returns false, so a bare top-level array
        // also ends in this message and not in an exception.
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
        // An index outside the list gives a null scene. The size is cast to int so that a negative
        // index is compared as a signed number.
        if (index < 0 || index >= static_cast<int>(buildList().size())) return nullptr;
        return SceneLoader::TryLoadFile(buildList()[index], index);
    });
    return true;
}

std::function<bool(Runtime&)>& Engine::benchmarkDone() {
    static std::function<bool(Runtime&)> fn;
    return fn;
}

std::function<int(Options&)>& Engine::gameOptions() {
    static std::function<int(Options&)> fn;
    return fn;
}

// A null argv0 becomes an empty string, since constructing a std::string from null is undefined.
// The three objects are made here because Setup dereferences them without a check.
Engine::Engine(const Options& options, const char* argv0)
    : o_(options), argv0_(argv0 ? argv0 : ""), replay_(std::make_unique<ReplayFile>()),
      recording_(std::make_unique<ReplayFile>()), script_(std::make_unique<AutomationScript>()) {}

Engine::~Engine() { Teardown(); }

int Engine::Run(const Options& options, const char* argv0) {
    Engine engine(options, argv0);
    // A code of 0 or more ends the run before Finish, so a refused run writes no screenshot,
    // recording or dump; the destructor still cleans up.
    if (int code = engine.Setup(); code >= 0) return code;
    if (options.benchmark) {
        const int code = engine.Benchmark();
        const int finish = engine.Finish();
        // The lap's own failure wins over that of Finish. A finished lap gives 0, so a screenshot
        // that could not be written still makes the process return 1.
        return code != 0 ? code : finish;
    }
    engine.Loop();
    return engine.Finish();
}

Runtime& Engine::runtime() { return *rt_; }

// Exit code 2 stands for an argument or a file it names that cannot be used, 1 for a scene list or
// scene that does not load. The game's option hook may return its own code.
int Engine::Setup() {
    Options& o = o_;
    if (o.benchmark && !o.online) o.online = false;  // no ads coming in mid-lap
    if (!o.log.empty()) {
        Log::OpenFile(o.log);
    } else {
        std::string why;
        // Losing the log does not stop the run: the reason goes to stderr and the game goes on.
        // With --log the rotation is skipped, so the kept logs are not touched.
        const std::filesystem::path runLog = RunLog::Rotate(RunLog::DefaultFolder(), why);
        if (runLog.empty()) std::fprintf(stderr, "stunttracks: no log of this run is kept: %s\n", why.c_str());
        else Log::OpenFile(runLog.string());
    }
    Log::SetStderr(o.verbose);
    Log::Info("stunttracks " + BuildInfo::Describe() + ", seed " + std::to_string(o.seed));
    Assets::SetRoot(Assets::Locate(argv0_));
    Log::Info("Assets: " + Assets::Root());

    // Everything that can be refused is checked before the first frame runs.
    std::string err;
    ReplayFile& replay = *replay_;
    if (!o.replay.empty()) {
        if (!replay.Load(o.replay, err)) {
            std::fprintf(stderr, "stunttracks: --replay %s\n", err.c_str());
            return 2;
        }
        // Compared before anything is copied from the replay, so a recording from another build or
        // level is refused with the options unchanged.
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
        // Only the recorded frame count may end the run, so a time limit is dropped. The script
        // path is cleared too, because the text comes from the replay itself below.
        o.seconds.reset();
        o.script.clear();
    }
    headless_ = o.headless;

    std::string scriptText;
    if (!o.script.empty() && !Assets::ReadText(o.script, scriptText)) {
        std::fprintf(stderr, "stunttracks: %s: cannot read the script\n", o.script.c_str());
        return 2;
    }
    if (!o.replay.empty()) scriptText = replay.script;
    if (!scriptText.empty() && !script_->Parse(scriptText, o.replay.empty() ? o.script : o.replay, err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 2;
    }
    if (!LoadBuildList(err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 1;
    }
    // Indexes start at 0: with three scenes, --scene 2 is the last one accepted and --scene 3 is
    // refused.
    if (o.scene >= static_cast<int>(buildList().size())) {
        std::fprintf(stderr, "stunttracks: --scene %d: there are %zu scenes\n", o.scene, buildList().size());
        return 2;
    }

    GraphicsQuality quality = GraphicsQuality::Auto;
    RenderQuality::Parse(o.quality, quality);  // the command line has checked it
    RenderQuality::SetRequested(quality);

    if (!Ads::Check(o.ads, err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 2;
    }

    AudioSystem::SetDefaultWavOutput(o.audioOut);

    // The run's world first: the profile, the device facts and the services live in it and
    // end with it.
    RuntimeOptions ro;
    ro.seed = o.seed;
    rt_ = std::make_unique<Runtime>(ro);
    Runtime& rt = *rt_;
    PrefStore& prefs = rt.system<ProfileSystem>()->store();
    // A replay starts from the recorded profile, a benchmark from a fresh one; neither saves.
    if (!o.replay.empty()) {
        for (const auto& [key, value] : replay.profile) prefs.Set(key, value);
    } else if (!o.benchmark) {
        if (o.profile.empty()) prefs.OpenDefault();
        else prefs.Open(o.profile);
    }
    // The starting state is captured before the game's options and the first scene can change the
    // profile. Frame adds the frame lengths later, and Finish adds the frame count and the inputs.
    if (!o.record.empty()) {
        ReplayFile& recording = *recording_;
        recording.build = BuildInfo::Describe();
        recording.seed = o.seed;
        recording.scene = o.scene;
        recording.level = o.level;
        recording.bot = o.bot;
        recording.levels = ReplayFile::LevelVersions(o.level);
        recording.profile = prefs.Entries();
        recording.script = scriptText;
    }

    // The game's options see a copy: only the scene they pick is taken from it.
    Options opts = o;
    if (auto& game = gameOptions()) {
        if (int code = game(opts); code >= 0) return code;
    }

    Device::OverrideMemory(o.deviceMemoryMb);
    Device::OverrideReachability(o.online);
    if (!Ads::Configure(o.ads, o.seed, err)) {
        std::fprintf(stderr, "stunttracks: %s\n", err.c_str());
        return 2;
    }
    if (!o.benchmark) Analytics::Configure(o.analytics);

    // From here on an interrupt ends the run through Finish. Before this point the default action
    // simply ends the process.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // A window when there is a display; otherwise the same game, headless.
    if (!headless_) {
        std::string why;
        WindowSettings ws;
        ws.vsync = !o.benchmark && Screen::vSync();  // a benchmark times frames as fast as they come
        ws.fullscreen = Screen::fullScreen();
        if (o.benchmark) Screen::SetVSync(false);
        window_ = WindowSession::Open(ws, why);
        if (!window_) {
            std::fprintf(stderr, "stunttracks: %s; running headless\n", why.c_str());
            Log::Info("no window: " + why);
            headless_ = true;
        }
    }

    if (window_) {
        std::string why;
        if (window_->Attach(rt, o.audioOut.empty(), why)) {
            Application::SetHeadless(false);
            std::fprintf(stderr, "stunttracks: window open (%s)\n", window_->Describe().c_str());
        } else {
            std::fprintf(stderr, "stunttracks: %s; running headless\n", why.c_str());
            Log::Info("no window: " + why);
            // Frame and Finish recognise a windowed run by window_ alone, so a window that could
            // not be attached must be dropped for the headless paths to be taken.
            window_.reset();
            headless_ = true;
        }
    }
    // This has to follow the window's Attach: the tap wraps whichever event source is installed at
    // this moment, and a source set afterwards would replace the tap.
    if (InputSystem* in = rt.system<InputSystem>()) {
        if (!o.record.empty()) {
            // What the devices feed in is kept, and the screen the run starts with.
            recording_->screenWidth = Screen::width();
            recording_->screenHeight = Screen::height();
            recording_->bindings = in->bindings();
            auto r = std::make_unique<InputRecorder>(in->eventSource());
            // A plain pointer is kept because inputTap_ has the base type, while Finish needs the
            // recorder's events. It owns nothing and is valid only as long as inputTap_ is.
            inputRecorder_ = r.get();
            inputTap_ = std::move(r);
            in->SetEventSource(inputTap_.get());
        } else if (!o.replay.empty()) {
            if (replay.screenWidth > 0 && replay.screenHeight > 0) Screen::SetSize(replay.screenWidth, replay.screenHeight);
            // The recorded keys mean what they meant then, whatever this player has bound since
            // (the player's settings stay as they are).
            const InputBindings& played = replay.bindings ? *replay.bindings : InputSystem::FileBindings();
            InputSystem::SetStartBindings(&played);
            in->SetBindings(played);
            inputTap_ = std::make_unique<InputPlayback>(replay.inputs, replay.screenWidth, replay.screenHeight, in->eventSource());
            in->SetEventSource(inputTap_.get());
            if (window_) replayPacer_ = std::make_unique<ReplayPacer>(replay.frameUs);
        }
    }
    std::unique_ptr<Scene> first;
    try {
        first = SceneLoader::LoadFile(buildList()[opts.scene], opts.scene);
    } catch (const SceneLoadError& e) {
        std::fprintf(stderr, "stunttracks: %s\n", e.what());
        Log::Error(std::string("scene not loaded: ") + e.what());
        return 1;
    }
    AutomationScript& script = *script_;
    // The lambda holds a reference to the script, which is a member of the engine and outlives the
    // runtime, as Teardown frees rt_ first.
    rt.onPollInput = [&script](Runtime& r) { script.RunDue(r); };
    rt.ReplaceScene(std::move(first));

    // Without a limit or a script a headless run keeps real time, as a player would see it.
    paced_ = !o.frames && !o.seconds && o.script.empty();
    start_ = std::chrono::steady_clock::now();
    // The cast truncates, so half a microsecond is added to round: 1.5 s becomes 1500000.5 and is
    // stored as 1500000. The value -1 means no limit, which Frame recognises by its sign.
    endUs_ = o.seconds ? static_cast<int64_t>(*o.seconds * 1e6 + 0.5) : -1;
    lastFrame_ = start_;
    return -1;
}

// Limits are tested before stepping, so --frames 3 steps at counts 0, 1 and 2 and stops at 3.
// After that a replay takes precedence over the window's clock, and the window over the fixed
// step.
bool Engine::Frame() {
    Runtime& rt = *rt_;
    if (Application::quitRequested() || g_signal != 0) return false;
    if (o_.frames && rt.clock().frame >= *o_.frames) return false;
    if (endUs_ >= 0 && rt.clock().unscaledUs >= endUs_) return false;
    if (!o_.replay.empty()) {
        // The recorded frames at their recorded lengths (a headless recording's: 1/60 s).
        // A window shows them at the pace they were recorded at, not at the target frame rate.
        const int64_t f = rt.clock().frame;
        if (replayPacer_ && f == 0) replayPacer_->Start(std::chrono::steady_clock::now());
        // Lengths are recorded only on the windowed path below, so a headless recording has an
        // empty list and its frames take the default step.
        if (static_cast<size_t>(f) < replay_->frameUs.size()) rt.Step(replay_->frameUs[static_cast<size_t>(f)]);
        else rt.Step();
        // Frame lengths are numbered from 1 and the count from 0, so the step just taken at count
        // f was number f + 1 and the coming one is f + 2. After the first frame, f = 0, that is
        // number 2.
        if (replayPacer_)
            std::this_thread::sleep_until(replayPacer_->NextDue(f, rt.frameLengthUs(f + 2), std::chrono::steady_clock::now()));
        return true;
    }
    if (window_) {
        // Windowed: the real clock.
        const auto now = std::chrono::steady_clock::now();
        // The first frame has no predecessor to measure from; the time since Setup ended would be
        // close to nothing, so the nominal length is used.
        const int64_t dt = rt.clock().frame == 0
                               ? rt.frameLengthUs(1)
                               : std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrame_).count();
        // Taken before the step, so the next difference covers this frame's whole work and its
        // pacing wait.
        lastFrame_ = now;
        // Exactly the value passed to Step is stored, one for each frame, so that the replay can
        // look it up by frame count.
        if (inputRecorder_) recording_->frameUs.push_back(dt);
        rt.Step(dt);
        window_->Pace(now, rt.targetFrameRate());
        return true;
    }
    rt.Step();
    // The due time is counted from the start of the run, not from the previous frame, so sleep
    // errors do not add up. A late frame does not wait at all, which lets the run catch up.
    if (paced_) std::this_thread::sleep_until(start_ + std::chrono::microseconds(rt.clock().unscaledUs));
    return true;
}

void Engine::Loop() {
    while (Frame()) {
    }
    if (g_signal != 0) Log::Info("stopped by signal " + std::to_string(g_signal.load()));
}

int Engine::Benchmark() {
    if (window_) window_->FinishEachFrame(true);
    const BenchmarkRun::Summary s = BenchmarkRun::Run(*rt_, window_.get(), benchmarkDone(), o_.benchmarkLevel, g_signal);
    // The report is printed for an unfinished lap as well. The reason for stopping goes to stderr,
    // which keeps JSON on stdout parseable.
    std::fputs((o_.json ? BenchmarkRun::Json(s) : BenchmarkRun::Text(s)).c_str(), stdout);
    std::fflush(stdout);
    if (s.finished) return 0;
    std::fprintf(stderr, "stunttracks: --benchmark: the lap was not finished (%s)\n",
                 g_signal != 0 || Application::quitRequested() ? "stopped" : "the frame limit came first");
    return 1;
}

// A failed write sets the code to 1 and carries on, so one bad path does not cost the other
// outputs or the profile commit. A screenshot asked of a headless run only prints a message and
// leaves the code at 0.
int Engine::Finish() {
    Runtime& rt = *rt_;
    int code = 0;
    std::string err;
    if (!o_.screenshot.empty()) {
        if (!window_) {
            std::fprintf(stderr, "stunttracks: --screenshot: nothing is rendered headless; no picture written\n");
        } else if (!window_->CaptureNow(rt, o_.screenshot)) {
            std::fprintf(stderr, "stunttracks: cannot write the screenshot to %s\n", o_.screenshot.c_str());
            code = 1;
        }
    }
    if (!o_.record.empty()) {
        recording_->frames = rt.clock().frame;
        if (inputRecorder_) recording_->inputs = inputRecorder_->events();
        if (!recording_->Save(o_.record, err)) {
            std::fprintf(stderr, "stunttracks: --record %s\n", err.c_str());
            code = 1;
        }
    }
    if (!o_.dump.empty() && !StateDump::Write(rt, o_.dump)) {
        std::fprintf(stderr, "stunttracks: cannot write the dump to %s\n", o_.dump.c_str());
        code = 1;
    }
    rt.system<ProfileSystem>()->store().CommitFrame();
    return code;
}

void Engine::Teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // The runtime takes its scenes down, then its systems: the profile commits and closes, the
    // ad network's worker stops and the analytics file gets its last events.
    rt_.reset();
    // Freed only after the runtime, whose input system holds a plain pointer to this tap. The log
    // closes after both, so their last messages can still be written.
    inputTap_.reset();
    Log::Shutdown();
    // The window last: the render system the runtime owned drew into its context.
    window_.reset();
}

}  // namespace st
