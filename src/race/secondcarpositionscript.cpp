/*
 * Registers the marker's three references under the names data uses; its behaviour comes from
 * CarPositionMarker.
 */
#include "race/secondcarpositionscript.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(secondcarpositionscript) {
    t.Field("collidersecond", &secondcarpositionscript::collidersecond);
    t.Field("allones", &secondcarpositionscript::allones);
    t.Field("alltwos", &secondcarpositionscript::alltwos);
}

}  // namespace st
