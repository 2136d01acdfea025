#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Options.h"

namespace st {

class AutomationScript;
class InputEventSource;
class InputRecorder;
class ReplayPacer;
class Runtime;
class WindowSession;
struct ReplayFile;

// The game's process: sets up the log, profile, device facts and scenes from the command line,
// runs frames until told to stop, then writes the dump and commits the profile.
//
// Run() is Setup(), Loop() and Finish() in a row; the destructor tears everything down (the
// runtime, the ad network's worker, the analytics file, the profile, the log) on every way out.
class Engine {
public:
    Engine(const Options& options, const char* argv0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static int Run(const Options& options, const char* argv0);

    // Checks the command line, opens the profile, the window and the first scene.
    // Returns -1 when the frames can run, else the exit code to stop with.
    int Setup();
    // One frame; false (and no frame run) once the run is over: a frame or time limit, a quit,
    // a signal.
    bool Frame();
    // Frames until the run is over.
    void Loop();
    // --benchmark instead of Loop(): frames until the game says the lap is over; prints the
    // report. Returns the exit code (1 when the lap was not finished).
    int Benchmark();
    // Writes what the run was asked to leave behind (screenshot, recording, dump) and commits
    // the profile. Returns the exit code.
    int Finish();

    // Valid after a successful Setup().
    Runtime& runtime();
    const Options& options() const { return o_; }

    // Build index to scene file, from assets/scenes/build.json.
    static bool LoadBuildList(std::string& error);
    // Set by the game before Run: applies the game's own options once the assets and the
    // profile are ready. Returns an exit code to stop with, or -1 to go on.
    static std::function<int(Options&)>& gameOptions();
    // Set by the game: whether the lap a --benchmark run drives is over (asked after each frame).
    static std::function<bool(Runtime&)>& benchmarkDone();

private:
    void Teardown();

    Options o_;
    std::string argv0_;
    bool headless_ = false;
    std::unique_ptr<ReplayFile> replay_;
    std::unique_ptr<ReplayFile> recording_;
    std::unique_ptr<AutomationScript> script_;
    std::unique_ptr<WindowSession> window_;
    // Between the devices and the input system while recording or replaying.
    std::unique_ptr<InputEventSource> inputTap_;
    InputRecorder* inputRecorder_ = nullptr;
    std::unique_ptr<ReplayPacer> replayPacer_;  // a windowed replay's
    std::unique_ptr<Runtime> rt_;
    bool paced_ = false;
    int64_t endUs_ = -1;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastFrame_;
    bool tornDown_ = false;
};

}  // namespace st
