/*
 * Registers the right bend's aicar field; OpponentTurnZone does the turning.
 */
#include "race/turnright.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(turnright) { t.Field("aicar", &turnright::aicar); }

}  // namespace st
