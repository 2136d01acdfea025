#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace st {

class Runtime;
class WindowSession;

// `--benchmark`: plays the run on the virtual clock (every frame the same 1/60 s of game, so
// each run drives the same lap), times every frame as the machine takes it, and reports the
// frame times with what drew them. Windowed, a frame is the simulation and the drawing (the
// renderer waits for the GPU, vsync is off); headless, the simulation alone.
class BenchmarkRun {
public:
    struct Summary {
        int64_t frames = 0;
        double seconds = 0;      // wall time of all frames
        double gameSeconds = 0;  // the lap's length on the game's clock
        double medianMs = 0, p95Ms = 0, p99Ms = 0, worstMs = 0;
        double slowShare = 0;  // share of the wall time spent in frames over 16.7 ms
        double drawCalls = 0, triangles = 0;  // per frame, on average
        uint32_t maxDrawCalls = 0, maxTriangles = 0;
        bool finished = false;  // the lap ended by itself (not at the frame cap)
        std::string mode;       // "windowed" or "headless"
        std::string renderer;   // GL_RENDERER and version, or "none"
        std::string resolution; // drawable pixels, or "none"
        std::string level;
        std::string quality;    // the graphics quality asked for ("auto: low" once auto has chosen)
    };

    static constexpr double kSlowFrameMs = 1000.0 / 60.0;
    static constexpr int64_t kMaxFrames = 60 * 60 * 5;  // a lap the bot never ends stops here

    // Runs frames until `done` says the lap is over (or quit, or the frame cap).
    static Summary Run(Runtime& rt, WindowSession* window, const std::function<bool(Runtime&)>& done,
                       const std::string& level, const std::atomic<int>& signal);
    // The statistics of frame times in milliseconds (the order they came in).
    static void Measure(const std::vector<float>& frameMs, Summary& out);
    static std::string Text(const Summary& s);
    static std::string Json(const Summary& s);
};

}  // namespace st
