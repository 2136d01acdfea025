/*
 * Registers the marker type with three fields it inherits from CarPositionMarker, so course data
 * can set them by name.
 */
#include "race/Firstcarpositionscript.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Firstcarpositionscript) {
    t.Field("collidersecond", &Firstcarpositionscript::collidersecond);
    t.Field("allones", &Firstcarpositionscript::allones);
    t.Field("alltwos", &Firstcarpositionscript::alltwos);
}

}  // namespace st
