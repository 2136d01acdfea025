#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace st {

// Writes RGBA pictures as PNG files.
class PngWriter {
public:
    // `bottomUp` pixels start at the bottom row (as GL reads them) and are flipped on the way
    // out. Creates missing folders. False, with `error`, when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      bool bottomUp, std::string& error);
    // Where F12 puts pictures: $XDG_PICTURES_DIR, else ~/Pictures, with a time-stamped name.
    static std::string PicturesPath();
};

}  // namespace st
