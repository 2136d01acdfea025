/*
 * Registers the map's fields under their scene names, on top of those of its Graphic base; no
 * behaviour is defined here.
 */
#include "platform/ui/MiniMap.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(MiniMap) {
    t.Base<Graphic>();
    t.Field("points", &MiniMap::points);
    t.Field("lineWidth", &MiniMap::lineWidth);
    t.Field("casingColor", &MiniMap::casingColor);
    t.Field("marker", &MiniMap::marker);
    t.Field("showMarker", &MiniMap::showMarker);
    t.Field("markerColor", &MiniMap::markerColor);
}

}  // namespace st
