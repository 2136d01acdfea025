/*
 * Moves a decoration onto a car body's surface by asking CarBodyMeshes for the shape at a point in
 * unit space. Place finds the body part, reads the style from its mesh name, fixes the coordinate
 * the face determines and converts the result to world space through the part's transform.
 * Rotation is left alone.
 */
#include "platform/render/BodyMount.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"
#include "platform/render/CarBodyMeshes.h"
#include "platform/render/Mesh.h"

namespace st {

template <>
struct EnumNames<BodyFace> {
    static constexpr std::pair<const char*, BodyFace> values[] = {
        {"Top", BodyFace::Top}, {"Side", BodyFace::Side}, {"Tail", BodyFace::Tail}};
};

ST_COMPONENT(BodyMount) {
    t.Field("body", &BodyMount::body);
    t.Field("face", &BodyMount::face);
    t.Field("at", &BodyMount::at);
    t.Field("lift", &BodyMount::lift);
}

bool BodyMount::Place() {
    const MeshRenderer* part = body.get();
    // An ancestor whose Body/Paint has no MeshRenderer doesn't end the search; the climb goes on.
    for (Transform* t = transform().parent(); !part && t; t = t->parent())
        if (Transform* paint = t->Find("Body/Paint")) part = paint->gameObject().GetComponent<MeshRenderer>();
    if (!part || !part->mesh) return false;
    const std::string& name = part->mesh->name;
    // The style follows the slash: CarPaint/coupe gives coupe, while CarRim has none and fails.
    const size_t slash = name.find('/');
    CarBodyMeshes::Section s;
    if (slash == std::string::npos || !CarBodyMeshes::SectionAt(std::string_view(name).substr(slash + 1), at.z, s))
        return false;
    Vec3 p = at, out(0, 1, 0);
    switch (face) {
        case BodyFace::Top:
            p.x = std::clamp(at.x, -s.shoulder * 0.95f, s.shoulder * 0.95f);
            p.y = CarBodyMeshes::TopAt(std::string_view(name).substr(slash + 1), p.x, at.z);
            break;
        case BodyFace::Side:
            p.x = (at.x < 0 ? -1.0f : 1.0f) * s.flank;
            p.y = s.y0 + (s.y1 - s.y0) * std::clamp(at.y, 0.0f, 1.0f);
            out = Vec3(p.x < 0 ? -1 : 1, 0, 0);
            break;
        case BodyFace::Tail: {
            CarBodyMeshes::Section tail;
            CarBodyMeshes::SectionAt(std::string_view(name).substr(slash + 1), -0.5f, tail);
            p.z = -0.5f;
            p.x = std::clamp(at.x, -tail.shoulder, tail.shoulder);
            p.y = tail.y0 + (tail.y1 - tail.y0) * std::clamp(at.y, 0.0f, 1.0f);
            out = Vec3(0, 0, -1);
            break;
        }
    }
    const Transform& bt = part->transform();
    // The part's scale applies to p but not to the offset, which keeps lift in metres however the
    // body is stretched.
    const Vec3 world = bt.TransformPoint(p) + bt.rotation() * out * lift;
    transform().SetPosition(world);
    return true;
}

}  // namespace st
