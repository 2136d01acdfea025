#include "audio_env/rainandthunderstorm.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(rainandthunderstorm) {
    t.field("rain", &rainandthunderstorm::rain);
    t.field("thunderstorm", &rainandthunderstorm::thunderstorm);
    t.method("Rainon", &rainandthunderstorm::Rainon);
}

void rainandthunderstorm::Start() {
    setActive(rain, false);
    setActive(thunderstorm, false);
    Invoke("Rainon", 20);
}

void rainandthunderstorm::Rainon() {
    setActive(rain, true);
    setActive(thunderstorm, true);
}

}  // namespace st
