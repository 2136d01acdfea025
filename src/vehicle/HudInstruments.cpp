/*
 * Drives the speed dial and the track map from the player's car. LateUpdate first lets FindTrack
 * look for a centre line; BuildMap then stores a centre and scale, and MapPoint uses these for
 * both the line and the moving marker, so the two always line up. Until a map is built the marker
 * stays hidden, but the dial works regardless.
 */
#include "vehicle/HudInstruments.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/DialGauge.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "track/TrackCentreLine.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {
constexpr size_t kMapPoints = 160;  // enough for the tightest level's bends at HUD size
constexpr float kMargin = 0.1f;     // of the map's rect, round the track
constexpr int kSearchFrames = 120;  // a scene without a track stops looking after this
}  // namespace

ST_COMPONENT(HudInstruments) {
    t.Field("speedDial", &HudInstruments::speedDial);
    t.Field("miniMap", &HudInstruments::miniMap);
    t.Field("maxSpeed", &HudInstruments::maxSpeed);
}

bool HudInstruments::BuildMap(const TrackCentreLine& line) {
    MiniMap* map = miniMap.get();
    if (!map || line.samples.size() < 2) return false;
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const auto& s : line.samples) {
        const glm::vec2 p(s.position.x, s.position.z);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // One scale for both axes, so the track keeps its shape in a rect of any aspect.
    const UiRect r = RectTransform::CanvasRectOf(map->gameObject());
    const glm::vec2 box = glm::max(r.size(), glm::vec2(1));
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1));
    // The tighter axis sets the scale. A 1000 x 250 track in a 200 x 100 rect gives ratios 0.2 and
    // 0.4, so k = 0.8 * 0.2 = 0.16 and the track is drawn 160 x 40.
    const float k = (1 - 2 * kMargin) * std::min(box.x / extent.x, box.y / extent.y);
    scale_ = glm::vec2(k) / box;
    centre_ = (lo + hi) * 0.5f;
    const size_t n = line.samples.size();
    // Rounded up so the loop adds no more than kMapPoints: 500 samples give 659 / 160 = 4, hence
    // 125 points.
    const size_t step = std::max<size_t>(1, (n + kMapPoints - 1) / kMapPoints);
    map->points.clear();
    for (size_t i = 0; i < n; i += step) map->points.push_back(MapPoint(line.samples[i].position.x, line.samples[i].position.z));
    // The stride can miss the end of the track: with 500 samples and step 4 it stops at 496, so
    // sample 499 is added here.
    if ((n - 1) % step != 0) map->points.push_back(MapPoint(line.samples.back().position.x, line.samples.back().position.z));
    built_ = true;
    return true;
}

glm::vec2 HudInstruments::MapPoint(float x, float z) const { return (glm::vec2(x, z) - centre_) * scale_ + 0.5f; }

void HudInstruments::FindTrack() {
    // Frames without a map widget do not use up the search allowance.
    if (built_ || searches_ >= kSearchFrames || !miniMap.get()) return;
    ++searches_;
    Runtime* rt = Runtime::current();
    if (!rt) return;
    for (TrackCentreLine* line : rt->FindObjectsOfType<TrackCentreLine>())
        if (line->gameObject().activeInHierarchy() && BuildMap(*line)) return;
}

void HudInstruments::LateUpdate() {
    FindTrack();
    const CarManager* cm = CarManager::instance.get();
    const VehicleController* car = cm ? cm->activePlayerVehicle.get() : nullptr;
    // Reversing shows as positive speed, and a maxSpeed of zero or less reads 0 instead of
    // dividing by it.
    if (DialGauge* dial = speedDial.get())
        dial->SetValue(car && maxSpeed > 0 ? std::fabs(car->currentSpeed) / maxSpeed : 0.0f);
    if (MiniMap* map = miniMap.get()) {
        map->showMarker = built_ && car;
        if (map->showMarker) {
            const Vec3 p = car->transform().position();
            map->marker = MapPoint(p.x, p.z);
        }
    }
}

}  // namespace st
