/*
 * Holds the requested graphics quality and the one in force, and lets Auto pick between High and
 * Low from measured frame times. SetRequested starts a measurement, RecordFrame feeds it until it
 * decides, and SceneChanged can reopen it. The state is static and unlocked.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace st {

GraphicsQuality RenderQuality::requested_ = GraphicsQuality::High;
GraphicsQuality RenderQuality::active_ = GraphicsQuality::High;
bool RenderQuality::decided_ = true;
int RenderQuality::seen_ = 0;
int RenderQuality::samples_ = 0;
std::array<float, RenderQuality::kSampleFrames> RenderQuality::ms_{};

void RenderQuality::SetRequested(GraphicsQuality q) {
    requested_ = q;
    // Auto alone leaves the decision open, and it draws at High while measuring.
    decided_ = q != GraphicsQuality::Auto;
    seen_ = samples_ = 0;
    active_ = q == GraphicsQuality::Low ? GraphicsQuality::Low : GraphicsQuality::High;
}

void RenderQuality::Cycle() {
    switch (requested_) {
        case GraphicsQuality::Low: SetRequested(GraphicsQuality::High); break;
        case GraphicsQuality::High: SetRequested(GraphicsQuality::Auto); break;
        case GraphicsQuality::Auto: SetRequested(GraphicsQuality::Low); break;
    }
    Log::Info(std::string("graphics quality: ") + Name(requested_));
}

void RenderQuality::RecordFrame(float frameMs) {
    if (!measuring()) return;
    if (++seen_ <= kWarmupFrames) return;
    // The index stays in range because the 90th sample sets `decided_`, which ends measuring
    // before another can arrive.
    ms_[static_cast<size_t>(samples_++)] = frameMs;
    if (samples_ < kSampleFrames) return;
    // A median ignores a few long hitches that would pull up an average. Reordering the buffer
    // does no harm, since the next measurement overwrites it from the start.
    std::nth_element(ms_.begin(), ms_.begin() + kSampleFrames / 2, ms_.end());
    const float median = ms_[kSampleFrames / 2];
    decided_ = true;
    active_ = median > kSlowFrameMs ? GraphicsQuality::Low : GraphicsQuality::High;
    Log::Info("graphics quality: auto chose " + std::string(Name(active_)) + " (median frame " +
              std::to_string(static_cast<int>(median + 0.5f)) + " ms)");
}

void RenderQuality::SceneChanged() {
    // A measurement still running also starts over here, warm-up included.
    if (requested_ != GraphicsQuality::Auto || active_ == GraphicsQuality::Low) return;
    decided_ = false;
    seen_ = samples_ = 0;
}

const char* RenderQuality::Name(GraphicsQuality q) {
    switch (q) {
        case GraphicsQuality::Low: return "low";
        case GraphicsQuality::High: return "high";
        case GraphicsQuality::Auto: break;
    }
    return "auto";
}

bool RenderQuality::Parse(std::string_view text, GraphicsQuality& q) {
    for (GraphicsQuality c : {GraphicsQuality::Auto, GraphicsQuality::Low, GraphicsQuality::High})
        if (text == Name(c)) {
            q = c;
            return true;
        }
    return false;
}

void RenderQuality::Reset() { SetRequested(GraphicsQuality::High); }

}  // namespace st
