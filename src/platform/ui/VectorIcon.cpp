/*
 * Registers the icon's shape and strike-through as scene fields.
 */
#include "platform/ui/VectorIcon.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(VectorIcon) {
    t.Base<Graphic>();
    t.Field("icon", &VectorIcon::icon);
    t.Field("crossed", &VectorIcon::crossed);
}

}  // namespace st
