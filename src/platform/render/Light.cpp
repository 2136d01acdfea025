/*
 * Keeps a light registered with the render world that was current when it was enabled, and
 * remembers that world so removal goes to the same one.
 */
#include "platform/render/Light.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace st {

ST_COMPONENT(Light) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("shadowDistance", &Light::shadowDistance);
}

Light::~Light() {
    // Covers destruction while still registered; after OnDisable the pointer is null.
    if (world_) world_->Remove(this);
}

void Light::OnEnable() {
    world_ = RenderWorld::Current();
    if (world_) world_->Add(this);
}

void Light::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

}  // namespace st
