#pragma once
#include "platform/audio/AudioOutput.h"

namespace st {

// Mixes and discards: voices still advance and end as they would on a device, so headless
// runs keep the same "is playing" answers as windowed ones.
class NullAudioOutput final : public AudioOutput {
protected:
    void Write(const float*, size_t) override {}
};

}  // namespace st
