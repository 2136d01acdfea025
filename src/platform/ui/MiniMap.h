#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/Graphic.h"

namespace st {

// A track map: a polyline through `points` (0..1 across the rect, y up) in the graphic's
// colour over a darker casing, a start dot, a chequered finish and a dot for the car at
// `marker` (hidden while `showMarker` is off). Points are set once per track; moving the
// marker each frame allocates nothing.
//
// Scene fields: color, raycastTarget, points ([[x, y], ...]), lineWidth (reference pixels),
// casingColor, marker [x, y], showMarker, markerColor.
class MiniMap final : public Graphic {
public:
    std::vector<glm::vec2> points;
    float lineWidth = 8;
    Color casingColor{0, 0, 0, 0.6f};
    glm::vec2 marker{0.5f, 0.5f};
    bool showMarker = false;
    Color markerColor{1, 0.25f, 0.2f, 1};
};

}  // namespace st
