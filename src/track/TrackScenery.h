#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/MeshBuilder.h"
#include "track/TrackPath.h"
#include "track/TrackTheme.h"

namespace st {

// What a level looks like besides its road, all for the eye only (no colliders): markings on
// the road (kerbs, edge and centre lines, arrows before ramps and loops), supports under it,
// the ground with its patches, hills or a skyline in the distance, trees, rocks and buildings
// scattered by seed, a few props of the theme near the start and the finish, and clouds.
// Everything of one material is merged into one mesh, so a level adds a dozen or so draws.
class TrackScenery {
public:
    TrackScenery(const TrackPath& path, const TrackTheme& theme, std::string ground, uint32_t seed, std::string label);

    // Builds the meshes, registers them in the mesh library as "Scenery/<label>/<material>",
    // and returns the "Scenery" entry that draws them.
    nlohmann::json Build();
    // The kerbs, lines and arrows of a piece that moves or tilts, to ride along with it: a
    // "Markings" entry whose meshes lie in the frame at `origin`, turned by `rotation` (the
    // frame of the piece's carrier); null when it gets none.
    nlohmann::json PieceMarkings(int piece, const Vec3& origin, const Quat& rotation);

    float groundY() const { return groundY_; }
    // Metres the ground lies under the lowest road: below where a fall fails.
    static constexpr float kGroundBelow = 9.0f;
    // Metres across above which a piece is open ground to drive about on, not a road.
    static constexpr float kOpenGround = 30.0f;

private:
    MeshBuilder& Part(const std::string& material, bool shadows = false);
    void Markings();
    void MarkSpan(size_t span);
    // A strip across the road from x0 to x1 (metres right of the centre line) between two frames.
    void Strip(const TrackFrame& a, const TrackFrame& b, float x0, float x1, const char* material, float v0, float v1);
    void Supports();
    // Slopes from the edges of open ground (the free-ride world's) down to the ground below,
    // so it stands on an embankment rather than a slab's edge over nothing.
    void Skirts();
    void Ground();
    void Hills();
    void Scattered();
    void Props();
    void Clouds();
    void Thing(const struct ScatterSpot& s);
    // A prop's spot: `lateral` metres beside the road at s, pushed out until it is clear.
    bool PropSpot(float s, float side, float radius, Vec3& at, Vec3& facing) const;

    const TrackPath& path_;
    const TrackTheme& theme_;
    std::string groundMaterial_;
    uint32_t seed_;
    std::string label_;
    float groundY_ = 0;
    Vec3 lo_{0}, hi_{0};
    struct PartMesh {
        std::string material;
        std::unique_ptr<MeshBuilder> builder;
        bool shadows = false;
    };
    // Things along the road go into meshes of one stretch of it each, so what lies behind the
    // camera is culled whole; -1: one mesh for the level (ground, hills, clouds).
    int chunk_ = -1;
    void ChunkAt(float s) { chunk_ = static_cast<int>(s / kChunk); }
    static constexpr float kChunk = 300.0f;
    std::map<std::string, PartMesh> parts_;
    std::map<std::string, PartMesh>* into_ = &parts_;  // where Part() puts what it builds
    glm::mat4 toLocal_{1};                              // from the world into that mesh's frame
};

}  // namespace st
