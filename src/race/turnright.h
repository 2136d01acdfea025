#pragma once
#include "race/OpponentTurnZone.h"

namespace st {

// A bend to the right for the opponent: half the quarter turn as it enters, half as it leaves.
class turnright : public OpponentTurnZone {
public:
    turnright() : OpponentTurnZone(Vec3(0, 45, 0), Vec3(0, 45, 0)) {}
};

}  // namespace st
