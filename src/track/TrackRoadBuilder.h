#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "track/TrackPath.h"

namespace st {

// The road of every piece as scene entries: slabs of road (tag "Street") following the
// centre line, railings, half-pipe walls, tube rings, planks, water, and the moving, tilting,
// hammer and bridge pieces with their components and hazard templates.
class TrackRoadBuilder {
public:
    // `hazardFile(name)` gives the include path of a hazard template, or "" when there is none.
    TrackRoadBuilder(const TrackPath& path, std::function<std::string(const std::string&)> hazardFile);

    // Every piece's objects, children of one "Road" entry.
    nlohmann::json Build() const;
    // What draws the markings of a moving or tilting piece `index` in its carrier's frame
    // (origin, rotation); they become part of the piece and move with it. Null: none.
    using MarkingsFn = std::function<nlohmann::json(int index, const Vec3& origin, const Quat& rotation)>;
    void SetMarkings(MarkingsFn markings) { markings_ = std::move(markings); }

    static constexpr float kThickness = 0.8f;

private:
    void Piece(int index, nlohmann::json& out) const;
    void Slabs(int index, int step, float widthScale, bool railings, const std::string& material, nlohmann::json& out) const;
    void CrossSection(int index, float x0, float y0, float x1, float y1, float insideX, float insideY,
                      const std::string& material,
                      const std::string& name, nlohmann::json& out) const;
    nlohmann::json Slab(const std::string& name, const TrackFrame& a, const TrackFrame& b, float width,
                        const std::string& material) const;
    const TrackPath& path_;
    std::function<std::string(const std::string&)> hazardFile_;
    MarkingsFn markings_;
};

}  // namespace st
