/*
 * Paints each named texture pixel by pixel from noise, hashes and sine waves with fixed seeds.
 * Make picks a painter by name and Paint runs it over the whole image, passing both the 0..1
 * position (for patterns) and the pixel's own coordinates (for grain). Waves and cells fit a whole
 * number of times across the image so that they meet at the edges; keep those factors whole when
 * changing a pattern.
 */
#include "platform/render/SceneryTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/TextureNoise.h"
#include <functional>
#include <memory>

namespace st {
namespace {

// Clamping t lets callers stretch noise past 0..1, which leaves flat areas of pure a or pure b at
// the two ends.
Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// u and v stop just short of 1: at size 256 the last column is 255/256, and the next one would be
// column 0 of the repeat, so no edge is doubled.
TexturePtr Paint(const char* name, int size, const std::function<Vec4(float u, float v, int x, int y)>& f) {
    auto t = std::make_shared<Texture>(name, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel(x, y, f(static_cast<float>(x) / static_cast<float>(size), static_cast<float>(y) / static_cast<float>(size), x, y));
    return t;
}

Vec4 Rgb(const Vec3& c) { return {c.x, c.y, c.z, 1}; }

float Grain(int x, int y, uint32_t seed) { return TextureNoise::Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) - 0.5f; }

}  // namespace

// A plain literal that nothing ties to Make, so a new texture has to be entered in both.
const char* SceneryTextures::Names() {
    return "sand, rock, moondust, bark, leaves, needles, cactus, water, windows, canvas, kerb, crowd, paving";
}

TexturePtr SceneryTextures::Make(std::string_view name) {
    if (name == "sand")
        // Wind ripples over a blotchy base.
        return Paint("sand", 256, [](float u, float v, int x, int y) {
            const float blotch = TextureNoise::Fbm(u, v, 4, 31);
            // 24 whole ripples from v = 0 to 1; the noise shifts their phase so the crests wander
            // instead of running straight.
            const float ripple = 0.5f + 0.5f * std::sin((v * 24 + TextureNoise::Fbm(u, v, 2, 32) * 3) * 6.2831853f);
            // Noise below about 0.08 gives the pure dark sand and above about 0.92 the pure light
            // one; the ripple then scales brightness between 0.94 and 1.02.
            const Vec3 c = Mix({0.78f, 0.66f, 0.46f}, {0.92f, 0.82f, 0.62f}, blotch * 1.2f - 0.1f) * (0.94f + 0.08f * ripple);
            return Rgb(c * (1 + 0.08f * Grain(x, y, 33)));
        });
    if (name == "rock")
        return Paint("rock", 256, [](float u, float v, int x, int y) {
            const float n = TextureNoise::Fbm(u, v, 4, 41);
            // Darkens only where the noise passes within 0.02 of 0.5. That is a contour of the
            // noise, so it draws thin winding lines rather than spots.
            const float cracks = std::fabs(TextureNoise::Fbm(u, v, 3, 42) - 0.5f) < 0.02f ? 0.7f : 1.0f;
            const Vec3 c = Mix({0.36f, 0.34f, 0.32f}, {0.62f, 0.60f, 0.56f}, n * 1.4f - 0.2f) * cracks;
            return Rgb(c * (1 + 0.12f * Grain(x, y, 43)));
        });
    if (name == "moondust")
        // Grey dust pocked with small craters: a dark floor with a lit rim on one side.
        return Paint("moondust", 256, [](float u, float v, int x, int y) {
            float g = 0.55f + 0.18f * (TextureNoise::Fbm(u, v, 4, 51) - 0.5f) * 2;
            // Centre and radius depend on k alone, so every pixel sees the same 24 craters; where
            // craters overlap their factors multiply.
            for (int k = 0; k < 24; ++k) {
                const float cx = TextureNoise::Hash(static_cast<uint32_t>(k), 1, 52), cy = TextureNoise::Hash(static_cast<uint32_t>(k), 2, 52);
                const float r = 0.015f + 0.05f * TextureNoise::Hash(static_cast<uint32_t>(k), 3, 52);
                float dx = u - cx, dy = v - cy;
                // Measures the short way round the tile: a dx of 0.9 becomes -0.1, so a crater cut
                // by one edge carries on at the opposite one.
                dx -= std::round(dx);
                dy -= std::round(dy);
                const float d = std::sqrt(dx * dx + dy * dy) / r;
                // d counts in crater radii. The floor runs from 0.78 at the centre to 0.865 at d =
                // 0.85; there the rim starts at 1.25 on the lit side or 0.9 on the other, and both
                // fade to 1 at d = 1.15.
                if (d < 0.85f) g *= 0.78f + 0.1f * d;
                else if (d < 1.15f) g *= 1.0f + 0.25f * (dy > 0 ? 1.0f : -0.4f) * (1.15f - d) / 0.3f;
            }
            g *= 1 + 0.10f * Grain(x, y, 53);
            return Vec4(g, g, g * 1.04f, 1);
        });
    if (name == "bark")
        return Paint("bark", 64, [](float u, float v, int x, int y) {
            const float furrow = 0.5f + 0.5f * std::sin((u * 8 + TextureNoise::Fbm(u, v, 2, 61) * 2) * 6.2831853f);
            const Vec3 c = Mix({0.22f, 0.14f, 0.08f}, {0.42f, 0.30f, 0.18f}, furrow);
            return Rgb(c * (1 + 0.1f * Grain(x, y, 62)));
        });
    if (name == "leaves" || name == "needles" || name == "cactus") {
        const bool needles = name == "needles", cactus = name == "cactus";
        const Vec3 dark = cactus ? Vec3(0.20f, 0.36f, 0.16f) : needles ? Vec3(0.06f, 0.20f, 0.09f) : Vec3(0.12f, 0.30f, 0.08f);
        const Vec3 light = cactus ? Vec3(0.38f, 0.56f, 0.26f) : needles ? Vec3(0.16f, 0.36f, 0.14f) : Vec3(0.34f, 0.56f, 0.16f);
        const uint32_t seed = cactus ? 71 : needles ? 72 : 73;
        return Paint(cactus ? "cactus" : needles ? "needles" : "leaves", 128, [=](float u, float v, int x, int y) {
            float t = TextureNoise::Fbm(u, v, cactus ? 2 : 8, seed);
            // Twelve upright ribs outweigh the noise, 0.65 to 0.35.
            if (cactus) t = 0.35f * t + 0.65f * (0.5f + 0.5f * std::cos(u * 12 * 6.2831853f));
            Vec3 c = Mix(dark, light, t * 1.5f - 0.25f);
            // The offset seed keeps these bright specks independent of the noise below them.
            // Results above 1 are harmless, since SetPixel clamps.
            if (!cactus && TextureNoise::Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 9) > 0.93f) c = c * 1.3f;
            return Rgb(c);
        });
    }
    if (name == "water")
        // Crossing swells with bright crests; scrolled over time, it moves.
        return Paint("water", 128, [](float u, float v, int, int) {
            // Whole multiples of u and v keep both swells continuous across the edges; their
            // different slopes make them cross.
            const float a = std::sin((u * 3 + v * 2 + TextureNoise::Fbm(u, v, 2, 81) * 1.5f) * 6.2831853f);
            const float b = std::sin((u * -2 + v * 4 + TextureNoise::Fbm(u, v, 4, 82) * 1.0f) * 6.2831853f);
            const float w = 0.5f + 0.25f * (a + b);
            // Only the top of the combined wave gets a crest: w = 0.9 adds 0.16 to a blend of
            // 0.54, giving 0.70, while w = 1 reaches 1.16 and Mix holds it at 1.
            const float crest = w > 0.86f ? (w - 0.86f) * 4 : 0.0f;
            const Vec3 c = Mix({0.55f, 0.75f, 0.95f}, {0.95f, 1.0f, 1.0f}, 0.6f * w + crest);
            return Vec4(c.x, c.y, c.z, 1);
        });
    if (name == "windows")
        // Storeys of windows on a dark wall, some lit.
        return Paint("windows", 128, [](float u, float v, int x, int y) {
            // Cells of 16 by 8 pixels; fu and fv are the position inside one.
            const int col = static_cast<int>(u * 8), row = static_cast<int>(v * 16);
            const float fu = u * 8 - static_cast<float>(col), fv = v * 16 - static_cast<float>(row);
            const bool window = fu > 0.2f && fu < 0.8f && fv > 0.25f && fv < 0.8f;
            Vec3 c(0.10f, 0.11f, 0.14f);
            if (window) {
                // Hashed by cell, not by pixel, so a whole pane is lit or dark. The same value
                // then sets how pale a lit pane is.
                const float h = TextureNoise::Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(row), 91);
                c = h > 0.45f ? Mix({0.95f, 0.78f, 0.40f}, {1.0f, 0.95f, 0.75f}, h) : Vec3(0.16f, 0.19f, 0.26f);
            }
            return Rgb(c * (1 + 0.06f * Grain(x, y, 92)));
        });
    if (name == "canvas")
        return Paint("canvas", 64, [](float u, float, int x, int y) {
            // An even number of stripes, so the red first one follows a pale last one when the
            // texture repeats.
            const bool red = static_cast<int>(u * 6) % 2 == 0;
            const Vec3 c = red ? Vec3(0.85f, 0.16f, 0.14f) : Vec3(0.95f, 0.93f, 0.88f);
            return Rgb(c * (1 + 0.05f * Grain(x, y, 101)));
        });
    if (name == "kerb")
        // Red and white blocks along v, a darker gap between them.
        return Paint("kerb", 64, [](float, float v, int, int) {
            const float f = v * 2 - std::floor(v * 2);
            Vec3 c = v < 0.5f ? Vec3(0.86f, 0.10f, 0.10f) : Vec3(0.96f, 0.96f, 0.94f);
            // At 64 pixels this catches the first two rows of each 32-row block (f = 0 and 0.031).
            if (f < 0.04f) c = c * 0.6f;
            return Rgb(c);
        });
    if (name == "crowd")
        // Rows of seats with spectators in bright shirts.
        return Paint("crowd", 128, [](float u, float v, int, int) {
            const int col = static_cast<int>(u * 16), row = static_cast<int>(v * 8);
            const float fu = u * 16 - static_cast<float>(col), fv = v * 8 - static_cast<float>(row);
            // One hash per seat settles both whether it is taken and which shirt is worn. The
            // tests below run from the strip under the seat, through empty seat and head, to the
            // shirt, so their order matters.
            const float h = TextureNoise::Hash(static_cast<uint32_t>(col), static_cast<uint32_t>(row), 111);
            if (fv < 0.3f) return Rgb({0.30f, 0.32f, 0.36f});
            const bool person = h > 0.3f && fu > 0.15f && fu < 0.85f;
            if (!person) return Rgb({0.16f, 0.30f, 0.58f});
            if (fv > 0.8f) return Rgb({0.92f, 0.74f, 0.58f});
            const Vec3 shirts[4] = {{0.9f, 0.2f, 0.15f}, {0.95f, 0.85f, 0.2f}, {0.95f, 0.95f, 0.95f}, {0.2f, 0.7f, 0.3f}};
            // Scaling by 40 cycles through the shirts many times over the range: h = 0.53 gives
            // 21, and 21 % 4 picks shirt 1.
            return Rgb(shirts[static_cast<int>(h * 40) % 4]);
        });
    if (name == "paving")
        return Paint("paving", 128, [](float u, float v, int x, int y) {
            const float fu = u * 8 - std::floor(u * 8), fv = v * 8 - std::floor(v * 8);
            // A slab is 16 pixels wide, so 0.05 marks just its first column and first row.
            const bool joint = fu < 0.05f || fv < 0.05f;
            const float n = TextureNoise::Fbm(u, v, 8, 121, 2);
            const float g = joint ? 0.22f : 0.42f + 0.12f * n;
            return Rgb(Vec3(g, g, g * 1.05f) * (1 + 0.08f * Grain(x, y, 122)));
        });
    return nullptr;
}

}  // namespace st
