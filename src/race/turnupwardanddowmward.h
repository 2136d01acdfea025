#pragma once
#include "race/OpponentTurnZone.h"

namespace st {

// A slope for the opponent: nose up while it is inside, level again after it.
class turnupwardanddowmward : public OpponentTurnZone {
public:
    turnupwardanddowmward() : OpponentTurnZone(Vec3(-25, 0, 0), Vec3(25, 0, 0)) {}
};

}  // namespace st
