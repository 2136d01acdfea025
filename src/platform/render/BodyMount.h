#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace st {

// Where on a car body something sits: on the shoulder (Top), on a flank (Side) or on the tail.
enum class BodyFace { Top, Side, Tail };

// Puts its object on the surface of a car body built from CarBodyMeshes (flags, stickers), so
// a decoration made for one shape sits on every style instead of floating or sinking. `body`
// is one of the body's parts (its mesh names the style; its transform stretches the unit body);
// unset, the nearest ancestor's "Body/Paint" is used.
// `at` is in the body's unit space (x -0.5..0.5 across, z -0.5..0.5 tail to nose; y 0..1 is
// the height between underside and shoulder for Side and Tail); the face fixes the remaining
// coordinate. Placed once, when it wakes.
class BodyMount : public Component {
public:
    Ref<MeshRenderer> body;
    BodyFace face = BodyFace::Top;
    Vec3 at{0, 0.5f, 0};
    float lift = 0;  // metres out from the surface

    // Places the object now; false (and left where it was) without a car body.
    bool Place();
    void Start() override { Place(); }
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
