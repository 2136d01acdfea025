/*
 * Looks up engine torque on a curve of points and repairs curves that come from scene data.
 * Evaluate relies on the rising rpm order that Sanitise establishes, so a curve should pass
 * through Sanitise first.
 */
#include "platform/vehicle/TorqueCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace st {

float TorqueCurve::Evaluate(const std::vector<Vec2>& points, float rpm) {
    // Without points the engine gives its peak torque at every speed.
    if (points.empty()) return 1.0f;
    if (rpm <= points.front().x) return points.front().y;
    if (rpm >= points.back().x) return points.back().y;
    // A handful of points: a straight scan beats a search.
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2& b = points[i];
        if (rpm > b.x) continue;
        const Vec2& a = points[i - 1];
        const float span = b.x - a.x;
        // Between (1000, 0.5) and (3000, 0.9), 2000 rpm gives 0.7.
        return span > 0 ? a.y + (b.y - a.y) * (rpm - a.x) / span : b.y;
    }
    return points.back().y;
}

void TorqueCurve::Sanitise(std::vector<Vec2>& points, const std::string& where) {
    std::string problem;
    const auto bad = [](const Vec2& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); };
    if (std::any_of(points.begin(), points.end(), bad)) {
        problem = "points that are not numbers were dropped";
        // Dropped before the sort, because a NaN rpm breaks the ordering that sorting depends on.
        points.erase(std::remove_if(points.begin(), points.end(), bad), points.end());
    }
    for (Vec2& p : points) {
        if (p.y >= 0 && p.y <= 4) continue;
        p.y = std::clamp(p.y, 0.0f, 4.0f);
        if (problem.empty()) problem = "factors outside 0..4 were clamped";
    }
    if (!std::is_sorted(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; })) {
        // Stable, so points with equal rpm keep the order they were written in.
        std::stable_sort(points.begin(), points.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
        if (problem.empty()) problem = "points were sorted by rpm";
    }
    // Tested last, since dropping bad points may have emptied the curve; the message then still
    // names the dropped points.
    if (points.empty()) {
        points.push_back(Vec2(0, 1));
        if (problem.empty()) problem = "it was empty; using a flat curve";
    }
    if (!problem.empty()) Log::Warning(where + ": torqueCurve: " + problem);
}

}  // namespace st
