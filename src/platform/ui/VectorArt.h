#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

namespace st {

// A picture made of coloured triangles read from a content file (the game's logo, drawn by
// tools/icon/make_icon.py), fitted into the largest centred square of its rect and tinted by
// the graphic's colour. The file is {"size": S, "triangles": [[x, y, r, g, b, a] x 3, ...]}
// with x right and y down in 0..S. A missing or broken file logs one error naming it and
// draws nothing.
//
// Scene fields: color, raycastTarget, file (under the assets folder).
class VectorArt final : public Graphic {
public:
    std::string file;

    void Awake() override;
    // Parses `text` (the file's content); false with `why` when it is not a picture.
    bool Parse(const std::string& text, std::string& why);

    struct Vertex {
        glm::vec2 pos;  // 0..1 across the square, y up
        glm::vec4 color;
    };
    const std::vector<Vertex>& vertices() const { return vertices_; }  // three per triangle

private:
    std::vector<Vertex> vertices_;
};

}  // namespace st
