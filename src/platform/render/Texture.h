#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace st {

enum class TextureWrap { Repeat, Clamp };

// An RGBA8 image in CPU memory. Row 0 is the bottom row (v = 0), as texture coordinates read.
// Change the pixels, then call Apply() so the GPU copy is refreshed.
class Texture {
public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void SetPixel(int x, int y, const Vec4& rgba);  // components 0..1, clamped
    Vec4 GetPixel(int x, int y) const;
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace st
