#include "audio_env/tvonoff.h"

#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"

namespace st {

ST_COMPONENT(tvonoff) {
    t.field("videotv", &tvonoff::videotv);
    t.field("imagetv", &tvonoff::imagetv);
}

void tvonoff::Start() {
    const bool video = Device::systemMemorySize() >= kVideoMemoryMb;
    SetActive(videotv, video);
    SetActive(imagetv, !video);
}

}  // namespace st
