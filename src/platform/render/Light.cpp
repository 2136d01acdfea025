#include "platform/render/Light.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/RenderWorld.h"

namespace st {

ST_COMPONENT(Light) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("shadows", &Light::shadows);
    t.field("shadowStrength", &Light::shadowStrength);
    t.field("shadowDistance", &Light::shadowDistance);
}

Light::~Light() {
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
