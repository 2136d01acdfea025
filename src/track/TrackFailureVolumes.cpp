#include "track/TrackFailureVolumes.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "track/TrackJson.h"

namespace st {
using nlohmann::json;
namespace tj = trackjson;

namespace {
json failure() { return json{{"type", "FailureTrigger"}}; }
}  // namespace

void TrackFailureVolumes::Stretch(int first, int last, bool alongStart, float floor, const std::string& name,
                                  json& out) const {
    const auto& fr = path_.frames();
    Vec3 d = fr[last].position - fr[first].position;
    d.y = 0;
    const float heading = glm::length(d) > 0.5f && !alongStart ? glm::degrees(std::atan2(d.x, d.z)) : fr[first].heading();
    const Quat rot = tj::Yaw(heading);
    const Quat inv = glm::inverse(rot);
    Vec3 lo(1e9f), hi(-1e9f);
    const Vec3 origin = fr[first].position;
    for (int i = first; i <= last; ++i) {
        const float reach = fr[i].width * 0.75f + kBeside;  // landings are wider than the road
        for (float side : {-1.0f, 1.0f}) {
            Vec3 q = fr[i].position + fr[i].right() * (side * reach);
            q.y = fr[i].position.y;
            const Vec3 local = inv * (q - origin);
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
    }
    // Reaching a little past both ends, neighbouring stretches overlap: no seam to slip through.
    lo.z -= 3;
    hi.z += 3;
    float low = 1e9f;
    for (int i = first; i <= last; ++i) low = std::min(low, fr[i].position.y);
    const float top = low - kBelow;
    // Down into the catch-all under everything: a car falling through leaves one volume only
    // once it is inside the next, so one fall fails the level once.
    const float depth = std::max(kDepth, top - floor);
    Vec3 centre = (lo + hi) * 0.5f;
    centre = origin + rot * Vec3(centre.x, 0, centre.z);
    centre.y = top - depth / 2;
    out.push_back(tj::Volume(name, centre, rot, Vec3(hi.x - lo.x, depth, hi.z - lo.z), failure()));
}

json TrackFailureVolumes::Build() const {
    json kids = json::array();
    const auto& fr = path_.frames();
    const auto& spans = path_.spans();
    Vec3 lo, hi;
    path_.Bounds(lo, hi);
    const float catchTop = lo.y - kCatchBelow;
    const float floor = catchTop - kCatchDepth / 2;
    for (size_t si = 0; si < spans.size(); ++si) {
        const PieceSpan& sp = spans[si];
        const int piece = static_cast<int>(si) - 1;
        const bool loop = piece >= 0 && path_.layout().pieces[piece].kind == PieceKind::Loop;
        const std::string base = "F" + std::to_string(piece + 1);
        if (loop) {
            // One box under the loop's whole footprint, at the depth of its base.
            Stretch(sp.first, sp.last, true, floor, base + "_0", kids);
            continue;
        }
        // Stretches of at most 25 m, 30 degrees of turn and 2 m of climb, so each box lies
        // close under all of its stretch.
        int k = 0;
        int start = sp.first;
        for (int i = sp.first + 1; i <= sp.last; ++i) {
            const float turned = std::fabs(fr[i].heading() - fr[start].heading());
            const bool cut = fr[i].s - fr[start].s >= 25 || std::min(turned, 360 - turned) >= 30 ||
                             std::fabs(fr[i].position.y - fr[start].position.y) >= 2 || i == sp.last;
            if (!cut) continue;
            Stretch(start, i, false, floor, base + "_" + std::to_string(k++), kids);
            start = i;
        }
    }
    // Under everything, deeper: the last word on any fall.
    const float margin = 120;
    kids.push_back(tj::Volume("Catch", Vec3((lo.x + hi.x) / 2, catchTop - kCatchDepth / 2, (lo.z + hi.z) / 2),
                              Quat(1, 0, 0, 0), Vec3(hi.x - lo.x + 2 * margin, kCatchDepth, hi.z - lo.z + 2 * margin),
                              failure()));
    return tj::Node("Fail", json::array(), std::move(kids));
}

}  // namespace st
