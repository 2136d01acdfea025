/*
 * Runs the storm as one endless coroutine, started on enable, that switches the flash object on
 * and off with random waits and a thunder clip between.
 */
#include "track/Lightning.h"

#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Lightning) {
    t.Field("offMin", &Lightning::offMin);
    t.Field("offMax", &Lightning::offMax);
    t.Field("onMin", &Lightning::onMin);
    t.Field("onMax", &Lightning::onMax);
    t.Field("lightning", &Lightning::lightning);
    t.Field("Thunder", &Lightning::Thunder);
    // The setter drops what it is given, so the count can be read by name but not overwritten.
    t.Property("flashes", &Lightning::flashes, &Lightning::setFlashes);
}

void Lightning::OnEnable() { StartCoroutine(Storm()); }

Routine Lightning::Storm() {
    for (;;) {
        co_await WaitForSeconds(Random::Range(offMin, offMax));
        SetActive(lightning, true);
        ++flashes_;
        // The flash stays lit through this wait as well as the one after the thunder: with the
        // default onMin and onMax, 0.3 to 2.1 s in all.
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
