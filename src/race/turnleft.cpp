/*
 * Registers the left bend's aicar field; OpponentTurnZone does the turning.
 */
#include "race/turnleft.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(turnleft) { t.Field("aicar", &turnleft::aicar); }

}  // namespace st
