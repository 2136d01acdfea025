/*
 * Draws a panel of frame timings in the top-left corner: a backdrop, a bar graph and, when there
 * is a font, three lines of text. It only adds shapes to the batch, so it belongs between the
 * batch's Begin and End, after whatever it should cover.
 */
#include "platform/render/gl/FrameOverlay.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/FrameStats.h"
#include "platform/render/gl/Batch2D.h"
#include "platform/render/gl/FontAtlas.h"

namespace st {

void FrameOverlay::Draw(Batch2D& batch, const FontAtlas* font, const FrameStats& stats, glm::ivec2 screen,
                        const std::string& renderer) {
    // Sizes are laid out for a screen 1080 pixels high; below 648 the scale stops shrinking at
    // 0.6.
    const float s = std::max(0.6f, static_cast<float>(screen.y) / 1080.0f);
    const float w = 460 * s, h = 190 * s, x0 = 12 * s, y1 = static_cast<float>(screen.y) - 12 * s;
    batch.Rect({x0, y1 - h}, {x0 + w, y1}, {0.0f, 0.0f, 0.0f, 0.6f});
    // The graph: one bar per frame, 33 ms tall, green under 16.7 ms.
    const float gx = x0 + 10 * s, gy = y1 - h + 10 * s, gw = w - 20 * s, gh = 80 * s;
    const int n = std::min(stats.count(), 120);
    const float bw = gw / 120.0f;
    for (int i = 0; i < n; ++i) {
        const float ms = stats.frameMs(i);
        const float bh = std::min(ms / 33.3f, 1.0f) * gh;
        // Frame 0 sits at the right edge and higher indices go left; with fewer than 120 frames
        // the left part stays empty.
        const float bx = gx + gw - static_cast<float>(i + 1) * bw;
        const glm::vec4 c = ms <= 16.7f ? glm::vec4(0.3f, 0.9f, 0.4f, 0.9f) : glm::vec4(0.95f, 0.35f, 0.25f, 0.9f);
        batch.Rect({bx, gy}, {bx + bw * 0.8f, gy + bh}, c);
    }
    // Half height stands for 33.3 / 2 = 16.65 ms, about where bars turn from green to red.
    batch.Rect({gx, gy + gh * 0.5f}, {gx + gw, gy + gh * 0.5f + 1.0f}, {1, 1, 1, 0.5f});
    if (!font) return;
    const float size = 22 * s;
    float y = y1 - 30 * s;
    // Cuts the text to fit line_. The buffer can be reused below because Draw has already turned
    // the text into quads.
    std::snprintf(line_.data(), line_.size(), "%.1f ms  (%.0f fps)   median %.1f  worst %.1f", stats.frameMs(0),
                  stats.frameMs(0) > 0 ? 1000.0f / stats.frameMs(0) : 0.0f, stats.MedianFrameMs(), stats.WorstFrameMs());
    font->Draw(batch, line_.data(), {x0 + 10 * s, y}, size, {1, 1, 1, 1});
    y -= 28 * s;
    std::snprintf(line_.data(), line_.size(), "render %.2f ms  draws %u  tris %u  particles %u", stats.renderMs(0),
                  stats.drawCalls, stats.triangles, stats.particles);
    font->Draw(batch, line_.data(), {x0 + 10 * s, y}, size, {0.85f, 0.9f, 1, 1});
    y -= 24 * s;
    font->Draw(batch, renderer, {x0 + 10 * s, y}, size * 0.8f, {0.7f, 0.7f, 0.7f, 1});
}

}  // namespace st
