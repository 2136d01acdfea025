/*
 * Switches two objects off at the start and queues one delayed call that switches both on; nothing
 * here turns them off again.
 */
#include "audio_env/rainandthunderstorm.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(rainandthunderstorm) {
    t.Field("rain", &rainandthunderstorm::rain);
    t.Field("thunderstorm", &rainandthunderstorm::thunderstorm);
    t.Method("Rainon", &rainandthunderstorm::Rainon);
}

void rainandthunderstorm::Start() {
    SetActive(rain, false);
    SetActive(thunderstorm, false);
    // The string has to match the name registered above.
    Invoke("Rainon", 20);
}

void rainandthunderstorm::Rainon() {
    SetActive(rain, true);
    SetActive(thunderstorm, true);
}

}  // namespace st
