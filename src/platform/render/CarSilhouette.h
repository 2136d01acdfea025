#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace st {

// One of our cars seen from its side (nose to the right), drawn in a UI rect from the body
// style's own profile (CarBodyMeshes): lower body in paint, sill and bumpers in trim, the
// glasshouse's windows in glass, tyre and rim discs at the axles. It keeps the car's
// proportions (length by ground-to-roof height, in metres) and sits centred in its rect.
// An unknown style logs one error naming it and draws nothing.
//
// Scene fields: color (tint), raycastTarget, style, paint, trim, glass, wheels, length,
// height, wheelRadius.
class CarSilhouette final : public Graphic {
public:
    std::string style = "hatchback";
    Color paint{0.08f, 0.3f, 0.85f, 1};
    Color trim{0.9f, 0.9f, 0.92f, 1};
    Color glass{0.55f, 0.75f, 0.9f, 1};
    bool wheels = true;
    float length = 4.0f;       // metres, tail to nose
    float height = 1.2f;       // metres, the body's underside to its roof
    float wheelRadius = 0.35f;  // metres

    void Awake() override;
    // Builds the picture from the fields again; false (one error, nothing to draw) for an
    // unknown style or sizes that are not positive.
    bool Rebuild();

    struct Vertex {
        glm::vec2 pos;  // 0..1 across the picture's box, y up
        glm::vec4 color;
    };
    const std::vector<Vertex>& vertices() const { return vertices_; }  // three per triangle
    // The box the picture fills inside `rect`: the largest of the car's proportions, centred.
    UiRect Fit(const UiRect& rect) const;

private:
    void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& ca, const glm::vec4& cb);
    void Disc(glm::vec2 centre, float radius, const glm::vec4& color);

    std::vector<Vertex> vertices_;
    glm::vec2 box_{1, 1};  // the picture's size in metres
};

}  // namespace st
