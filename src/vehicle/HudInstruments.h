#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace st {

class DialGauge;
class MiniMap;
class TrackCentreLine;

// The HUD's speedometer dial and track map. Once the level's track is built, the map gets the
// centre line seen from above (x right, z up), fitted to its rect; each frame the dial follows
// the player's car speed and the map's dot its position, without allocating.
//
// Scene fields: speedDial, miniMap, maxSpeed (km/h at the end of the dial).
class HudInstruments final : public Component {
public:
    Ref<DialGauge> speedDial;
    Ref<MiniMap> miniMap;
    float maxSpeed = 240;

    void LateUpdate() override;
    // Fits `line` into the map (also used by tests); false when it has too few samples.
    bool BuildMap(const TrackCentreLine& line);
    // Where a world position falls on the built map (0..1 across its rect).
    glm::vec2 MapPoint(float x, float z) const;

private:
    void FindTrack();
    glm::vec2 centre_{0};
    glm::vec2 scale_{1};
    int searches_ = 0;
    bool built_ = false;
};

}  // namespace st
