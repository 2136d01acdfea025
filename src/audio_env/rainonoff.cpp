#include "audio_env/rainonoff.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(rainonoff) {
    t.field("rain", &rainonoff::rain);
    t.field("rainframeuiimage", &rainonoff::rainframeuiimage);
    t.field("lightonoffeffect", &rainonoff::lightonoffeffect);
    t.method("rainon", &rainonoff::rainon);
    t.method("rainoff", &rainonoff::rainoff);
}

void rainonoff::Start() {
    for (int minute = 0; minute < 10; ++minute) {
        Invoke("rainon", 30.0f + 60.0f * static_cast<float>(minute));
        Invoke("rainoff", 60.0f + 60.0f * static_cast<float>(minute));
    }
}

void rainonoff::rainon() {
    SetActive(rain, true);
    if (Animation* flicker = lightonoffeffect.get()) flicker->SetEnabled(true);
    SetActive(rainframeuiimage, true);
}

void rainonoff::rainoff() {
    SetActive(rain, false);
    SetActive(rainframeuiimage, false);
    if (Animation* flicker = lightonoffeffect.get()) flicker->SetEnabled(false);
}

}  // namespace st
