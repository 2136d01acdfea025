#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "track/TrackPath.h"

namespace st {

// Pose of something along the road: on the road top at s, `lateral` to the right, raised by
// `height`, turned by `heading` degrees from the road's heading.
struct TrackPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float heading = 0;
};

// The things a layout places along its road (coins, refills, checkpoints, hazards, gates ...)
// and the poses of the start, the finish line and the finish scene (car, dancer, camera),
// all worked out from the road itself.
class TrackPlacer {
public:
    // `exists(path)` tells whether an object the placed things refer to is in the scene;
    // `hazardFile(name)` gives the include path of a hazard template ("" when there is none).
    TrackPlacer(const TrackPath& path, std::function<bool(const std::string&)> exists,
                std::function<std::string(const std::string&)> hazardFile);

    TrackPose At(float s, float lateral = 0, float height = 0, float heading = 0) const;
    // Every item of the layout, children of one "Items" entry (paths from the track root,
    // `root`, for references between them).
    nlohmann::json Items(const std::string& root) const;
    // The finish volume across the road.
    nlohmann::json FinishVolume() const;

    // The finish point and its three spots (car, dancer, camera), as local poses of the spots.
    TrackPose FinishPoint() const;
    TrackPose CarSpot(float parkedHeight) const;  // local to the finish point
    TrackPose DancerSpot() const;
    TrackPose CameraSpot() const;
    TrackPose FinishCamera() const;  // world: high behind the line
    TrackPose StartPoint() const;

private:
    nlohmann::json Item(const TrackItem& item, int index, const std::string& root) const;
    TrackPose Local(const TrackPose& world) const;
    TrackPose CameraWorld() const;
    const TrackPath& path_;
    std::function<bool(const std::string&)> exists_;
    std::function<std::string(const std::string&)> hazardFile_;
};

}  // namespace st
