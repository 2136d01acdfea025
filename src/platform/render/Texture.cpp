/*
 * Holds an image as rows of four-byte pixels and converts to and from colours in 0..1. Sizes below
 * 1 become 1, so there is at least one pixel to read.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace st {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255) {}

void Texture::SetPixel(int x, int y, const Vec4& c) {
    // Writes outside the image are dropped, whereas GetPixel reads the nearest edge pixel.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    // Adding 0.5 rounds to nearest: 0.5 is stored as 128.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

Vec4 Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace st
