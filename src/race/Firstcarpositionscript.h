#pragma once
#include "race/CarPositionMarker.h"

namespace st {

// A position marker that leaves the player's car a "1" badge standing and arms its partner.
class Firstcarpositionscript : public CarPositionMarker {
public:
    Firstcarpositionscript() : CarPositionMarker(true) {}
};

}  // namespace st
