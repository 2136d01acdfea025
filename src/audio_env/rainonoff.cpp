/*
 * Queues ten on/off pairs in Start, by method name; the two handlers then switch the rain, its
 * frame image and the flicker animation together.
 */
#include "audio_env/rainonoff.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(rainonoff) {
    t.Field("rain", &rainonoff::rain);
    t.Field("rainframeuiimage", &rainonoff::rainframeuiimage);
    t.Field("lightonoffeffect", &rainonoff::lightonoffeffect);
    t.Method("rainon", &rainonoff::rainon);
    t.Method("rainoff", &rainonoff::rainoff);
}

void rainonoff::Start() {
    // Minute 0 gives on at 30 and off at 60, minute 9 on at 570 and off at 600.
    for (int minute = 0; minute < 10; ++minute) {
        Invoke("rainon", 30.0f + 60.0f * static_cast<float>(minute));
        Invoke("rainoff", 60.0f + 60.0f * static_cast<float>(minute));
    }
}

void rainonoff::rainon() {
    SetActive(rain, true);
    // Enables just the Animation component, not its object, and skips an empty reference.
    if (Animation* flicker = lightonoffeffect.get()) flicker->SetEnabled(true);
    SetActive(rainframeuiimage, true);
}

void rainonoff::rainoff() {
    SetActive(rain, false);
    SetActive(rainframeuiimage, false);
    if (Animation* flicker = lightonoffeffect.get()) flicker->SetEnabled(false);
}

}  // namespace st
