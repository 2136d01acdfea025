#pragma once
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"

namespace st {

// Tyre marks of one car: every wheel lays its own track of dark quads on the ground while it
// slides. All tracks share one fixed pool of segments in one world-space mesh (one draw call);
// once the pool is full the oldest segments are reused, so laying marks never allocates.
class SkidMarks : public Component {
public:
    static constexpr int kTracks = 4;  // one per wheel

    int maxSegments = 512;
    float width = 0.24f;
    float lift = 0.025f;      // above the ground, so the mark never flickers in the road
    float minSegment = 0.35f; // metres a wheel travels between segments

    // Wheel `track` slid at `point` on the ground (world space, `normal` its ground's up). The
    // mark runs on from its last point, or starts there after a Break.
    void Add(int track, const Vec3& point, const Vec3& normal);
    // The wheel stopped sliding: its next mark starts a new track.
    void Break(int track);
    void Clear();
    int segmentCount() const { return used_; }
    const Mesh* mesh() const { return mesh_.get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    struct End {
        Vec3 point{0}, side{0};
        bool live = false;
    };
    void Lay(const End& from, const Vec3& to, const Vec3& side);

    std::array<End, kTracks> ends_{};
    std::shared_ptr<Mesh> mesh_;
    Ref<GameObject> ribbon_;
    int next_ = 0, used_ = 0;
    bool dirty_ = false;
};

}  // namespace st
