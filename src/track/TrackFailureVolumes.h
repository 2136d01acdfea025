#pragma once
#include <nlohmann/json_fwd.hpp>

#include "track/TrackPath.h"

namespace st {

// Failure volumes that catch a car leaving the road anywhere: one under and beside each
// stretch of every piece (a piece is cut into stretches short and straight enough for one
// box to follow it), one in every gap just under its lips, and one deep under the whole
// track so nothing falls for ever.
class TrackFailureVolumes {
public:
    explicit TrackFailureVolumes(const TrackPath& path) : path_(path) {}
    nlohmann::json Build() const;

    static constexpr float kBelow = 4.5f;    // metres under the road where a fall fails
    static constexpr float kBeside = 16.0f;  // metres beside the road the volumes reach
    static constexpr float kDepth = 8.0f;    // least height of each volume
    static constexpr float kCatchBelow = 20.0f;  // the catch-all's top under the lowest road
    static constexpr float kCatchDepth = 10.0f;

private:
    void Stretch(int first, int last, bool alongStart, float floor, const std::string& name, nlohmann::json& out) const;
    const TrackPath& path_;
};

}  // namespace st
