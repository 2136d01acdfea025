/*
 * Saves an RGBA picture as a PNG through stb_image_write and builds the time-stamped path such a
 * picture can go to. The two functions share no state: the path is plain text that a caller can
 * hand to the writer, which makes the folders itself.
 */
#include "platform/render/PngWriter.h"

#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace st {

bool PngWriter::Write(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, bool bottomUp,
                      std::string& error) {
    // Widening to size_t before multiplying keeps a large picture from overflowing int. A buffer
    // longer than w * h * 4 is accepted and its tail ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        error = "no picture to write";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path p(path);
    // The result in `ec` is not looked at; if the folder can't be made, the write below fails and
    // reports the path.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    const int stride = w * 4;
    const uint8_t* first = rgba.data();
    int rowStep = stride;
    if (bottomUp) {
        // stb writes rows top first: start at the last row and step backwards.
        first = rgba.data() + static_cast<size_t>(h - 1) * static_cast<size_t>(stride);
        rowStep = -stride;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, first, rowStep)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string PngWriter::PicturesPath() {
    std::filesystem::path dir;
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) dir = x;
    else if (const char* home = std::getenv("HOME"); home && *home) dir = std::filesystem::path(home) / "Pictures";
    else dir = ".";
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Milliseconds keep apart names made within the same second.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[64];
    std::strftime(name, sizeof name, "stunttracks-%Y%m%d-%H%M%S", &tm);
    return (dir / (std::string(name) + "-" + std::to_string(ms) + ".png")).string();
}

}  // namespace st
