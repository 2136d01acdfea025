#pragma once
#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"
#include "platform/ui/VectorIcon.h"

namespace st {

class Batch2D;

// Vector shapes for the UI in screen pixels, as plain-colour triangles with a one-pixel soft
// rim for smooth edges: rounded rects with a vertical gradient, soft shadows, rings, arcs,
// thick lines, discs and the icon set. Nothing here allocates.
class UiShapes {
public:
    // Filled, colour running from `bottom` to `top`.
    static void RoundedRect(Batch2D& b, const UiRect& r, float radius, const glm::vec4& top, const glm::vec4& bottom);
    // A rim `width` wide just inside the rounded rect's edge.
    static void RoundedBorder(Batch2D& b, const UiRect& r, float radius, float width, const glm::vec4& color);
    // A soft shadow `blur` wide around the rounded rect, dropped a little below it.
    static void Shadow(Batch2D& b, const UiRect& r, float radius, float blur, const glm::vec4& color);
    static void Disc(Batch2D& b, glm::vec2 centre, float radius, const glm::vec4& color);
    // A band between radii r0 < r1 from a0 to a1 degrees (0 right, 90 up; either direction).
    static void Arc(Batch2D& b, glm::vec2 centre, float r0, float r1, float a0, float a1, const glm::vec4& color);
    static void Line(Batch2D& b, glm::vec2 from, glm::vec2 to, float width, const glm::vec4& color);
    // A polygon that every point of sees `centre` (stars, flames): a fan from there.
    static void Fan(Batch2D& b, glm::vec2 centre, const glm::vec2* points, int count, const glm::vec4& color);
    // The icon in the largest square centred in `r`.
    static void Icon(Batch2D& b, IconShape icon, const UiRect& r, const glm::vec4& color, bool crossed);
};

}  // namespace st
