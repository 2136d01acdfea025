#pragma once
#include <array>
#include <string>
#include <string_view>

namespace st {

// How much the renderer spends on a frame. High: the sun's shadow map, edge smoothing and the
// effects' extra particles. Low: none of them, for slow (software) renderers. Auto starts high
// and, from the frame times of the first seconds of 3D, settles on low if they are too slow.
// Only drawing changes: the simulation (particles included) is the same at every setting.
// High until set (the game sets what its command line asks, auto by default).
enum class GraphicsQuality { Auto, Low, High };

class RenderQuality {
public:
    // The frames skipped while uploads settle, the frames measured after them, and the median
    // frame time above which Auto falls back to Low (below ~45 frames a second).
    static constexpr int kWarmupFrames = 45;
    static constexpr int kSampleFrames = 90;
    static constexpr float kSlowFrameMs = 22.0f;

    // What the player asked for; setting it restarts an Auto measurement.
    static GraphicsQuality requested() { return requested_; }
    static void SetRequested(GraphicsQuality q);
    // What is drawn now: Low or High (never Auto).
    static GraphicsQuality active() { return active_; }
    static bool high() { return active_ == GraphicsQuality::High; }
    // Cycles Low -> High -> Auto -> Low (the key binding).
    static void Cycle();

    // One drawn 3D frame took `frameMs` (the time between frames, presenting included).
    // While Auto is still measuring this collects it and, once enough are in, decides.
    static void RecordFrame(float frameMs);
    // A new scene: an automatic choice of High is measured again (a heavier scene may need Low;
    // Low is never undone by itself, so the picture does not flip back and forth).
    static void SceneChanged();
    static bool measuring() { return requested_ == GraphicsQuality::Auto && !decided_; }

    static const char* Name(GraphicsQuality q);
    // "auto", "low" or "high"; false (and `q` untouched) for anything else.
    static bool Parse(std::string_view text, GraphicsQuality& q);
    static void Reset();  // back to High

private:
    static GraphicsQuality requested_;
    static GraphicsQuality active_;
    static bool decided_;
    static int seen_;
    static int samples_;
    static std::array<float, kSampleFrames> ms_;
};

}  // namespace st
