#include "track/Lightning.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Lightning) {
    t.field("offMin", &Lightning::offMin);
    t.field("offMax", &Lightning::offMax);
    t.field("onMin", &Lightning::onMin);
    t.field("onMax", &Lightning::onMax);
    t.field("lightning", &Lightning::lightning);
    t.field("Thunder", &Lightning::Thunder);
    t.property("flashes", &Lightning::flashes, &Lightning::setFlashes);
}

void Lightning::OnEnable() { StartCoroutine(Storm()); }

Routine Lightning::Storm() {
    for (;;) {
        co_await WaitForSeconds(Random::Range(offMin, offMax));
        SetActive(lightning, true);
        ++flashes_;
        co_await WaitForSeconds(Random::Range(0.25f, 2.0f));
        if (!Thunder.empty()) {
            const ClipPtr& clip = Thunder[static_cast<size_t>(Random::Range(0, static_cast<int>(Thunder.size())))];
            if (AudioSource* source = gameObject().GetComponent<AudioSource>(); source && clip) source->PlayOneShot(clip);
        }
        co_await WaitForSeconds(Random::Range(onMin, onMax));
        SetActive(lightning, false);
    }
}

}  // namespace st
