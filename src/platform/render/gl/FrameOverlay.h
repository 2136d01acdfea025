#pragma once
#include <array>
#include <string>

#include <glm/glm.hpp>

namespace st {

class Batch2D;
class FontAtlas;
class FrameStats;

// The F3 overlay: frame and render times, draw calls, triangles and particles, and a graph of
// the last frames with the 60 fps line.
class FrameOverlay {
public:
    void Draw(Batch2D& batch, const FontAtlas* font, const FrameStats& stats, glm::ivec2 screen,
              const std::string& renderer);

private:
    std::array<char, 160> line_{};
};

}  // namespace st
