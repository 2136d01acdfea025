#include "track/Clouds.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace st {

ST_COMPONENT(Clouds) {
    t.Field("startingAlphaValue", &Clouds::startingAlphaValue);
    t.Field("cloudsMaterial", &Clouds::cloudsMaterial);
}

void Clouds::FadeTo(float alpha, float seconds) {
    MaterialPtr m = cloudsMaterial;
    if (!m) return;
    // A material is an asset, not a scene object: the fade lives with this component.
    Tweens::To([m] { return m->color.a; }, [m](float a) { m->color.a = a; }, alpha, seconds).SetLink(*this);
}

void Clouds::Start() { FadeTo(startingAlphaValue, 0.1f); }

void Clouds::OnTriggerEnter(Collider&) { FadeTo(0, 3); }

void Clouds::OnDestroy() { Tween::Kill(*this); }

}  // namespace st
