/*
 * Steps the runtime frame by frame, timing each step, until the caller's condition holds or the
 * run is cut short, then reduces the times to a summary. Run gathers the samples and draw counts,
 * Measure works out the statistics from the samples alone, and Text and Json present the same
 * summary for people and for tools. Without a window the draw figures stay at their initial values
 * and the frames are timed all the same.
 */
#include "platform/app/BenchmarkRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Runtime.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/render/RenderQuality.h"
#include "platform/window/WindowSession.h"

namespace st {
namespace {
// Nearest rank: the smallest time that `share` of the frames do not exceed.
double percentile(const std::vector<float>& sorted, double share) {
    if (sorted.empty()) return 0;
    // For 10 frames and a share of 0.95, 9.5 rounds up to rank 10, the slowest frame; a share of
    // 0.5 gives rank 5, at index 4. The clamp keeps the rank within 1 and the frame count.
    const auto rank = static_cast<size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// For example, 16.666 becomes 1666.6, then 1667, then 16.67.
double round2(double v) { return std::round(v * 100) / 100; }
}  // namespace

BenchmarkRun::Summary BenchmarkRun::Run(Runtime& rt, WindowSession* window, const std::function<bool(Runtime&)>& done,
                                        const std::string& level, const std::atomic<int>& signal) {
    using clock = std::chrono::steady_clock;
    Summary s;
    s.level = level;
    s.mode = window ? "windowed" : "headless";
    s.renderer = window ? window->RendererName() : "none";
    s.resolution = window ? window->Resolution() : "none";
    std::vector<float> frameMs;
    frameMs.reserve(static_cast<size_t>(kMaxFrames));
    double drawSum = 0, triSum = 0;
    const int64_t startUs = rt.clock().unscaledUs;
    // Quitting, a nonzero signal or the frame limit ends the run with `finished` not set here; the
    // frames so far are still summarised.
    while (!Application::quitRequested() && signal == 0 && static_cast<int64_t>(frameMs.size()) < kMaxFrames) {
        const auto t0 = clock::now();
        rt.Step();
        // Taken straight after Step, so reading the draw counts and calling done() do not count as
        // frame time.
        const auto t1 = clock::now();
        const float ms = std::chrono::duration<float, std::milli>(t1 - t0).count();
        frameMs.push_back(ms);
        if (window) {
            const WindowSession::DrawCounts c = window->LastFrameCounts();
            drawSum += c.drawCalls;
            triSum += c.triangles;
            s.maxDrawCalls = std::max(s.maxDrawCalls, c.drawCalls);
            s.maxTriangles = std::max(s.maxTriangles, c.triangles);
        }
        // Tested after the frame is recorded, so the frame that meets the condition is part of the
        // results.
        if (done && done(rt)) {
            s.finished = true;
            break;
        }
    }
    Measure(frameMs, s);
    s.quality = RenderQuality::Name(RenderQuality::requested());
    // For Auto the level in use is added after a colon, but only once measuring has ended and the
    // choice is made.
    if (RenderQuality::requested() == GraphicsQuality::Auto && !RenderQuality::measuring())
        s.quality += std::string(": ") + RenderQuality::Name(RenderQuality::active());
    // This is time on the runtime's own clock, while s.seconds adds up the measured step times;
    // the two differ when steps run faster or slower than the time they simulate.
    s.gameSeconds = static_cast<double>(rt.clock().unscaledUs - startUs) / 1e6;
    // A quit or signal before the first frame leaves no samples, and the averages must not divide
    // by zero.
    if (!frameMs.empty()) {
        s.drawCalls = drawSum / static_cast<double>(frameMs.size());
        s.triangles = triSum / static_cast<double>(frameMs.size());
    }
    return s;
}

void BenchmarkRun::Measure(const std::vector<float>& frameMs, Summary& out) {
    out.frames = static_cast<int64_t>(frameMs.size());
    std::vector<float> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0, slow = 0;
    for (float ms : frameMs) {
        total += ms;
        // Slow frames are weighted by their length, not counted: for 10, 10 and 30 ms, with only
        // the last over the limit, the share is 30 / 50 = 0.6, not one third.
        if (ms > kSlowFrameMs) slow += ms;
    }
    out.seconds = total / 1000;
    out.medianMs = percentile(sorted, 0.5);
    out.p95Ms = percentile(sorted, 0.95);
    out.p99Ms = percentile(sorted, 0.99);
    out.worstMs = sorted.empty() ? 0 : sorted.back();
    out.slowShare = total > 0 ? slow / total : 0;
}

std::string BenchmarkRun::Text(const Summary& s) {
    char buf[1024];
    // snprintf cuts the text off at the buffer size, so very long names would shorten the report
    // and not overrun it.
    std::snprintf(buf, sizeof buf,
                  "benchmark  %s, %s\n"
                  "renderer   %s\n"
                  "resolution %s\n"
                  "quality    %s\n"
                  "lap        %s: %lld frames, %.1f s of game in %.2f s\n"
                  "frame time median %.2f ms, p95 %.2f ms, p99 %.2f ms, worst %.2f ms\n"
                  "slow       %.1f %% of the time in frames over 16.7 ms\n"
                  "draws      %.0f draw calls, %.0f triangles a frame on average (at most %u, %u)\n",
                  s.level.c_str(), s.mode.c_str(), s.renderer.c_str(), s.resolution.c_str(),
                  s.quality.c_str(),
                  s.finished ? "finished" : "not finished", static_cast<long long>(s.frames), s.gameSeconds, s.seconds,
                  s.medianMs, s.p95Ms, s.p99Ms, s.worstMs, s.slowShare * 100, s.drawCalls, s.triangles, s.maxDrawCalls,
                  s.maxTriangles);
    return buf;
}

std::string BenchmarkRun::Json(const Summary& s) {
    // The ordered type writes the keys in the order they are added, so reports from different runs
    // line up.
    nlohmann::ordered_json j;
    j["level"] = s.level;
    j["mode"] = s.mode;
    j["renderer"] = s.renderer;
    j["resolution"] = s.resolution;
    j["quality"] = s.quality;
    j["finished"] = s.finished;
    j["frames"] = s.frames;
    j["gameSeconds"] = round2(s.gameSeconds);
    j["wallSeconds"] = round2(s.seconds);
    j["frameMs"] = {{"median", round2(s.medianMs)}, {"p95", round2(s.p95Ms)}, {"p99", round2(s.p99Ms)},
                    {"worst", round2(s.worstMs)}};
    // The share is a fraction from 0 to 1 and keeps four decimals, as 0.61237 becomes 0.6124; Text
    // shows it as a percentage.
    j["slowFrameShare"] = std::round(s.slowShare * 10000) / 10000;
    j["drawCalls"] = {{"mean", std::round(s.drawCalls)}, {"max", s.maxDrawCalls}};
    j["triangles"] = {{"mean", std::round(s.triangles)}, {"max", s.maxTriangles}};
    return j.dump(2) + "\n";
}

}  // namespace st
