#pragma once
#include "race/CarPositionMarker.h"

namespace st {

// A position marker that leaves the player's car a "2" badge standing and arms its partner.
class secondcarpositionscript : public CarPositionMarker {
public:
    secondcarpositionscript() : CarPositionMarker(false) {}
};

}  // namespace st
