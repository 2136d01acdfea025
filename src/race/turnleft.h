#pragma once
#include "race/OpponentTurnZone.h"

namespace st {

// A bend to the left for the opponent: half the quarter turn as it enters, half as it leaves.
class turnleft : public OpponentTurnZone {
public:
    turnleft() : OpponentTurnZone(Vec3(0, -45, 0), Vec3(0, -45, 0)) {}
};

}  // namespace st
