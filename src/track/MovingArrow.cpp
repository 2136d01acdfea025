/*
 * Sets the material's texture offset from total game time, so the scroll does not depend on how
 * many steps have run.
 */
#include "track/MovingArrow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MeshRenderer.h"

namespace st {

ST_COMPONENT(MovingArrow) {
    t.Field("scrollSpeedX", &MovingArrow::scrollSpeedX);
    t.Field("scrollSpeedY", &MovingArrow::scrollSpeedY);
    t.Field("offsetX", &MovingArrow::offsetX);
    t.Field("offsetY", &MovingArrow::offsetY);
    t.Field("arrowScrollMaterial", &MovingArrow::arrowScrollMaterial);
}

void MovingArrow::Awake() {
    // A material already assigned wins over the renderer's; with neither, the offsets are still
    // computed but nothing scrolls.
    if (!arrowScrollMaterial)
        if (MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) arrowScrollMaterial = r->sharedMaterial;
}

void MovingArrow::FixedUpdate() {
    const float t = Time::time();
    // Overwrites any loaded offset and never wraps: speed -3 at t = 10 gives -30.
    offsetX = t * scrollSpeedX;
    offsetY = t * scrollSpeedY;
    if (arrowScrollMaterial) arrowScrollMaterial->SetTextureOffset("_MainTex", Vec2(offsetX, offsetY));
}

}  // namespace st
