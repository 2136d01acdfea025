#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace st {

class MeshRenderer;

// A tyre mark: a flat ribbon laid on the ground behind the object while it moves. Parented to
// a wheel it grows every time the wheel has rolled `minSegment` further; once the object is
// moved under a holder that does not move (or `growing` is switched off), the ribbon stays
// where it was laid. The ribbon is drawn by a child object kept at the world origin, so the
// mesh is in world space and is only rebuilt when a segment is added.
class SkidTrail : public Component {
public:
    float width = 0.28f;
    float minSegment = 0.3f;  // world units between ribbon points
    int maxPoints = 200;      // the oldest points go once the ribbon is this long
    float lift = 0.02f;       // above the ground, so the mark never flickers in the road
    bool growing = true;

    int pointCount() const { return count_; }
    const Mesh* mesh() const { return mesh_.get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void AddPoint(const Vec3& p, const Vec3& side);
    void RebuildMesh();

    std::shared_ptr<Mesh> mesh_;
    Ref<GameObject> ribbon_;
    std::vector<Vec3> points_, sides_;  // ring buffer
    int start_ = 0, count_ = 0;
    Ref<GameObject> lastParent_;
    bool haveLast_ = false;
};

}  // namespace st
