/*
 * Merges the enabled flashes into the one value RenderSettings::flash by taking their maximum.
 * Enabling, disabling, updating or destroying an enabled flash republishes from the shared list,
 * so flashes of 0.4 and 0.9 give 0.9 and an empty list gives 0.
 */
#include "platform/render/SceneFlash.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/RenderSettings.h"

namespace st {

ST_COMPONENT(SceneFlash) {
    t.Field("intensity", &SceneFlash::intensity);
    t.Field("decay", &SceneFlash::decay);
    t.Property("current", &SceneFlash::current, &SceneFlash::SetCurrent);
}

std::vector<SceneFlash*>& SceneFlash::active() {
    static std::vector<SceneFlash*> v;
    return v;
}

void SceneFlash::Publish() {
    float f = 0;
    for (SceneFlash* s : active()) f = std::max(f, s->current_);
    RenderSettings::flash = f;
}

// A flash destroyed while on has to leave the list, or Publish would read a dead pointer.
SceneFlash::~SceneFlash() {
    if (!on_) return;
    auto& v = active();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Publish();
}

void SceneFlash::OnEnable() {
    on_ = true;
    age_ = 0;
    current_ = std::clamp(intensity, 0.0f, 1.0f);
    active().push_back(this);
    Publish();
}

void SceneFlash::OnDisable() {
    on_ = false;
    auto& v = active();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    Publish();
}

void SceneFlash::Update() {
    age_ += Time::deltaTime();
    // Computed from the age rather than shrunk frame by frame, so the frame rate does not bend the
    // curve.
    current_ = std::clamp(intensity, 0.0f, 1.0f) * (decay > 0 ? std::exp(-decay * age_) : 1.0f);
    Publish();
}

}  // namespace st
