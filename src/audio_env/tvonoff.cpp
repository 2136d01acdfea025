/*
 * Chooses in Start between two objects by the device's memory.
 */
#include "audio_env/tvonoff.h"

#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"

namespace st {

ST_COMPONENT(tvonoff) {
    t.Field("videotv", &tvonoff::videotv);
    t.Field("imagetv", &tvonoff::imagetv);
}

void tvonoff::Start() {
    // The limit itself is enough: 3000 gives the video, 2999 the image.
    const bool video = Device::systemMemorySize() >= kVideoMemoryMb;
    SetActive(videotv, video);
    SetActive(imagetv, !video);
}

}  // namespace st
