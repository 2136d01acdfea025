/*
 * Builds the game's textures pixel by pixel from coordinates, fixed constants and seeded noise, so
 * nothing is read from disk. Each function makes a new Texture, fills it in a double loop over x
 * and y, and hands it back; no result is cached, so a second call repeats the work. Asphalt and
 * grass draw on TextureNoise, while the others that paint pixels use plain arithmetic. Row 0 is
 * the bottom of the picture, which matters for the arrows and flags.
 */
#include "platform/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/TextureNoise.h"

namespace st {

TexturePtr ProceduralTextures::Asphalt(int size) {
    auto t = std::make_shared<Texture>("asphalt", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
            // Slow noise moves the base grey around 0.30: a noise value of 0.5 leaves it there,
            // and 0.75 gives 0.35.
            float g = 0.30f + 0.10f * (TextureNoise::Fbm(u, v, 4, 11) - 0.5f) * 2.0f;
            const float grain = TextureNoise::Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7);
            if (grain > 0.97f) g += 0.18f;       // light stones
            else if (grain < 0.04f) g -= 0.10f;  // dark pits
            else g += (grain - 0.5f) * 0.06f;
            // A little extra blue gives the grey a cool cast.
            t->SetPixel(x, y, {g, g, g * 1.03f, 1});
        }
    return t;
}

TexturePtr ProceduralTextures::Checker(int size, int squares) {
    auto t = std::make_shared<Texture>("checker", size, size);
    // 128 pixels and 8 squares give cells of 16. The inner max avoids dividing by zero, the outer
    // one keeps a cell at least one pixel wide when there are more squares than pixels.
    const int cell = std::max(1, size / std::max(1, squares));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool on = ((x / cell) + (y / cell)) % 2 == 0;
            const float g = on ? 0.95f : 0.08f;
            t->SetPixel(x, y, {g, g, g, 1});
        }
    return t;
}

TexturePtr ProceduralTextures::Arrows(int size) {
    auto t = std::make_shared<Texture>("arrows", size, size);
    const Vec4 back(0.12f, 0.12f, 0.14f, 1), arrow(1.0f, 0.80f, 0.10f, 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size) - 0.5f;
            const float v = static_cast<float>(y) / static_cast<float>(size);
            // Two chevrons per tile: bands of constant |u| + v, so the tips point up.
            const float band = std::fmod(std::fabs(u) * 1.2f + v * 2.0f, 1.0f);
            // In the middle column the arrow covers v from 0 to 0.19 and again from 0.5 to 0.69.
            // The limit on u leaves a plain margin of about 8% on both sides.
            const bool on = band < 0.38f && std::fabs(u) < 0.42f;
            t->SetPixel(x, y, on ? arrow : back);
        }
    return t;
}

TexturePtr ProceduralTextures::Stripes(int size) {
    auto t = std::make_shared<Texture>("stripes", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // At size 128 a stripe spans 32 steps of x + y, so four fit across and red meets white
            // again where the tile repeats. The max keeps sizes below 4 from dividing by zero.
            const bool red = ((x + y) / std::max(1, size / 4)) % 2 == 0;
            t->SetPixel(x, y, red ? Vec4(0.85f, 0.10f, 0.08f, 1) : Vec4(0.96f, 0.96f, 0.96f, 1));
        }
    return t;
}

TexturePtr ProceduralTextures::Grass(int size) {
    auto t = std::make_shared<Texture>("grass", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
            // One noise value drives the three channels, so patches brighten together; the
            // per-pixel blade noise goes into green alone.
            const float n = TextureNoise::Fbm(u, v, 4, 23);
            const float blade = TextureNoise::Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 5) * 0.12f;
            t->SetPixel(x, y, {0.20f + 0.15f * n, 0.45f + 0.20f * n + blade, 0.12f + 0.05f * n, 1});
        }
    return t;
}

TexturePtr ProceduralTextures::White() {
    // No pixel is written here, so the colour is the one a new Texture starts with.
    auto t = std::make_shared<Texture>("white", 4, 4);
    t->mipmaps = false;
    return t;
}

TexturePtr ProceduralTextures::Blob(int size) {
    auto t = std::make_shared<Texture>("blob", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the blob symmetric: at size 64 the outer columns
            // land on -0.984 and +0.984.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            // Without the clamp the corners, where r is about 1.39, would come out at alpha 0.58
            // instead of 0.
            const float r = std::min(std::sqrt(u * u + v * v), 1.0f);
            // Smooth fall-off, so the edge never shows as a ring.
            const float a = 1 - r * r * (3 - 2 * r);
            t->SetPixel(x, y, {0, 0, 0, a});
        }
    return t;
}

TexturePtr ProceduralTextures::Flag(int design) {
    static const Vec4 palette[8][3] = {
        {{0.8f, 0.1f, 0.1f, 1}, {1, 1, 1, 1}, {0.1f, 0.2f, 0.7f, 1}},
        {{0.0f, 0.5f, 0.2f, 1}, {1, 1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}},
        {{0.1f, 0.1f, 0.1f, 1}, {0.9f, 0.1f, 0.1f, 1}, {1.0f, 0.8f, 0.0f, 1}},
        {{0.1f, 0.3f, 0.8f, 1}, {1.0f, 0.85f, 0.0f, 1}, {0.1f, 0.3f, 0.8f, 1}},
        {{1, 1, 1, 1}, {0.8f, 0.0f, 0.1f, 1}, {1, 1, 1, 1}},
        {{1.0f, 0.5f, 0.0f, 1}, {1, 1, 1, 1}, {0.0f, 0.6f, 0.3f, 1}},
        {{0.5f, 0.0f, 0.6f, 1}, {0.0f, 0.8f, 0.8f, 1}, {0.5f, 0.0f, 0.6f, 1}},
        {{0.0f, 0.0f, 0.0f, 1}, {1, 1, 1, 1}, {0.0f, 0.0f, 0.0f, 1}},
    };
    // The second modulo brings negative designs into range: -3 becomes 13.
    const int d = ((design % 16) + 16) % 16;
    // Designs 8 to 15 reuse the eight colour sets with another layout.
    const auto& p = palette[d % 8];
    // 0..7 horizontal bands, 8..11 vertical bands, 12..13 a cross off the hoist side, 14 split
    // on the diagonal, 15 the chequered flag.
    auto t = std::make_shared<Texture>("flag" + std::to_string(d), 64, 42);
    const int w = t->width(), h = t->height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int row = h - 1 - y;  // from the top
            int band = 0;
            if (d < 8) {
                band = row * 3 / h;
            } else if (d < 12) {
                // At width 64 the bands are 22, 21 and 21 pixels wide.
                band = x * 3 / w;
            } else if (d < 14) {
                // The upright is centred on x = 24 and nine pixels wide (20 to 28); the edge
                // colour adds three pixels on either side.
                const bool inCross = std::abs(x - w * 3 / 8) < 5 || std::abs(row - h / 2) < 5;
                const bool edge = std::abs(x - w * 3 / 8) < 8 || std::abs(row - h / 2) < 8;
                band = inCross ? 1 : edge ? 2 : 0;
            } else if (d == 14) {
                // Cross-multiplying compares x / w with row / h without rounding; the upper right
                // half gets colour 0.
                band = x * h > row * w ? 0 : 1;
            } else {
                // Cells of 8 by 7 divide 64 by 42 evenly into 8 columns and 6 rows.
                band = ((x / 8) + (row / 7)) % 2;
            }
            t->SetPixel(x, y, p[band]);
        }
    return t;
}

}  // namespace st
