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

    float groundY() const { return groundY_; }
    // Metres the ground lies under the lowest road: below where a fall fails.
    static constexpr float kGroundBelow = 9.0f;

private:
    MeshBuilder& Part(const std::string& material, bool shadows = false);
    void Markings();
    void Supports();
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
};

}  // namespace st
