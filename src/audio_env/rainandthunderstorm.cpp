#include "audio_env/rainandthunderstorm.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(rainandthunderstorm) {
    t.field("rain", &rainandthunderstorm::rain);
    t.field("thunderstorm", &rainandthunderstorm::thunderstorm);
    t.method("Rainon", &rainandthunderstorm::Rainon);
}

void rainandthunderstorm::Start() {
    SetActive(rain, false);
    SetActive(thunderstorm, false);
    Invoke("Rainon", 20);
}

void rainandthunderstorm::Rainon() {
    SetActive(rain, true);
    SetActive(thunderstorm, true);
}

}  // namespace st
