/*
 * Paints the television and rain textures pixel by pixel. TvFilm lays out a sheet of frames and
 * asks FilmPixel for each pixel, TvStill fills one picture of the same frame size, and RainOverlay
 * scatters drops using Rand01 on a local, fixed seed. Each call builds a new texture; nothing here
 * caches it.
 */
#include "platform/render/WeatherTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace st {
namespace {
constexpr int kFrameW = 64, kFrameH = 48;

// Each step can be undone (the multipliers are odd), so different inputs give different outputs.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}
// Advances the caller's state, so the order of calls decides the picture.
float Rand01(uint32_t& s) {
    s = Mix(s + 0x9e3779b9u);
    // The divisor is one above the largest masked value, so the result stays below 1.
    return static_cast<float>(s & 0xffffff) / static_cast<float>(0x1000000);
}

// One frame of the film; (x, y) from the frame's bottom-left, `t` 0..1 through the film.
Vec4 FilmPixel(int x, int y, float t) {
    const float u = (static_cast<float>(x) + 0.5f) / kFrameW, v = (static_cast<float>(y) + 0.5f) / kFrameH;
    // Sky from orange at the horizon to violet; a sun going down.
    Vec3 c = glm::mix(Vec3(1.0f, 0.55f, 0.25f), Vec3(0.35f, 0.2f, 0.55f), std::clamp((v - 0.3f) / 0.7f, 0.0f, 1.0f));
    const float sunX = 0.75f, sunY = 0.55f - 0.15f * t;
    // The factor 1.8 makes the sun look round: a frame is 64 x 48, and (64 / 48) squared is about
    // 1.78.
    if ((u - sunX) * (u - sunX) * 1.8f + (v - sunY) * (v - sunY) < 0.012f) c = Vec3(1.0f, 0.9f, 0.5f);
    // Ground and a ramp at the middle.
    const float ground = 0.25f + std::max(0.0f, 0.12f - std::fabs(u - 0.5f) * 0.6f);
    // Covers the sky and sun painted before it. The ramp peaks at 0.37 in the middle and meets the
    // flat ground at u = 0.3 and 0.7, where the car's jump starts and ends.
    if (v < ground) c = Vec3(0.18f, 0.16f, 0.2f);
    // The car: along the ground, over the ramp in an arc.
    const float carX = -0.1f + 1.2f * t;
    // A parabola, 0 at both ends of the jump and 0.5 * 0.35 = 0.175 at the middle. The car starts
    // and ends the film just outside the picture, so a loop does not show it jumping back.
    const float lift = carX > 0.3f && carX < 0.7f ? 0.5f * (1.0f - std::pow((carX - 0.5f) / 0.2f, 2.0f)) * 0.35f : 0.0f;
    const float carY = 0.25f + lift + 0.04f;
    if (std::fabs(u - carX) < 0.09f && std::fabs(v - carY) < 0.035f) c = Vec3(0.9f, 0.12f, 0.1f);
    if (std::fabs(u - carX + 0.01f) < 0.045f && v - carY > 0.03f && v - carY < 0.065f) c = Vec3(0.6f, 0.8f, 0.95f);
    // Scan lines.
    if (y % 3 == 0) c *= 0.82f;
    return Vec4(c, 1);
}
}  // namespace

TexturePtr WeatherTextures::TvFilm() {
    auto t = std::make_shared<Texture>("tvfilm", kFrameW * kTvColumns, kFrameH * kTvRows);
    // Smaller mip levels would blend neighbouring frames of the sheet into each other.
    t->mipmaps = false;
    t->wrap = TextureWrap::Clamp;
    const int frames = kTvColumns * kTvRows;
    for (int f = 0; f < frames; ++f) {
        const int col = f % kTvColumns, row = f / kTvColumns;  // row 0 at the top of the sheet
        // Sheet rows count from the top but pixel rows from the bottom, so frame 0 starts at y = 3
        // * 48 = 144.
        const int x0 = col * kFrameW, y0 = (kTvRows - 1 - row) * kFrameH;
        // Dividing by frames - 1 makes the last frame reach exactly 1.
        const float time = static_cast<float>(f) / static_cast<float>(frames - 1);
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x) t->SetPixel(x0 + x, y0 + y, FilmPixel(x, y, time));
    }
    return t;
}

TexturePtr WeatherTextures::TvStill() {
    auto t = std::make_shared<Texture>("tvstill", kFrameW, kFrameH);
    t->mipmaps = false;
    const Vec3 bars[] = {{0.9f, 0.9f, 0.9f}, {0.9f, 0.9f, 0.1f}, {0.1f, 0.9f, 0.9f}, {0.1f, 0.9f, 0.1f},
                         {0.9f, 0.1f, 0.9f}, {0.9f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.9f}};
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            // Splits 64 columns over 7 bars: x = 9 gives 0, x = 10 gives 1, x = 63 gives 6, so the
            // index stays in range.
            Vec3 c = bars[x * 7 / kFrameW];
            if (y < kFrameH / 4) c = (x / 8) % 2 ? Vec3(0.1f) : Vec3(0.85f);
            t->SetPixel(x, y, Vec4(c, 1));
        }
    return t;
}

TexturePtr WeatherTextures::RainOverlay() {
    constexpr int kSize = 256;
    auto t = std::make_shared<Texture>("rainoverlay", kSize, kSize);
    for (auto& b : t->pixels()) b = 0;
    uint32_t seed = 1234;
    for (int d = 0; d < 140; ++d) {
        const float cx = Rand01(seed) * kSize, cy = Rand01(seed) * kSize;
        const float r = 1.5f + Rand01(seed) * 4.0f;
        // The second number is drawn just for drops that run, so changing the 0.3 also shifts
        // every drop after the first one affected.
        const float run = Rand01(seed) < 0.3f ? 10.0f + Rand01(seed) * 40.0f : 0.0f;  // a drop running down
        // The box around the drop and its run, with a pixel to spare; the loops cut it at the
        // image's edges instead of wrapping it.
        const int x0 = static_cast<int>(cx - r - 1), x1 = static_cast<int>(cx + r + 1);
        const int y0 = static_cast<int>(cy - r - run - 1), y1 = static_cast<int>(cy + r + 1);
        for (int y = std::max(y0, 0); y <= std::min(y1, kSize - 1); ++y)
            for (int x = std::max(x0, 0); x <= std::min(x1, kSize - 1); ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx;
                const float dyRaw = static_cast<float>(y) + 0.5f - cy;
                // Below the drop its run is a thin trail.
                const float dy = dyRaw < 0 && run > 0 ? std::min(0.0f, dyRaw + run) : dyRaw;
                // With r = 4 and run = 20, a pixel 10 below the centre has dy = 0 and radius 1.4,
                // the trail; one 22 below has dy = -2 and radius 4, the rounded lower end.
                const float rr = dyRaw < 0 && run > 0 && dyRaw > -run ? r * 0.35f : r;
                const float d2 = (dx * dx + dy * dy) / (rr * rr);
                if (d2 >= 1) continue;
                // Bright rim, clearer middle: light through a water drop.
                const float a = 0.25f + 0.45f * d2;
                const Vec4 old = t->GetPixel(x, y);
                // Overlapping drops keep the stronger alpha instead of adding up.
                t->SetPixel(x, y, Vec4(0.85f, 0.9f, 1.0f, std::max(old.a, a)));
            }
    }
    return t;
}

}  // namespace st
