/*
 * Derives the offset from total game time rather than adding to it: scrollSpeed 0.5 at t = 4 gives
 * -2.
 */
#include "track/MovingOffSetY.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"

namespace st {

ST_COMPONENT(MovingOffSetY) {
    t.Field("scrollSpeed", &MovingOffSetY::scrollSpeed);
    t.Field("arrows", &MovingOffSetY::arrows);
}

void MovingOffSetY::Update() {
    if (arrows) arrows->SetTextureOffset("_MainTex", Vec2(0, -Time::time() * scrollSpeed));
}

}  // namespace st
