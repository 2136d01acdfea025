/*
 * Registers the slope's aicar field; OpponentTurnZone does the tilting.
 */
#include "race/turnupwardanddowmward.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(turnupwardanddowmward) { t.Field("aicar", &turnupwardanddowmward::aicar); }

}  // namespace st
