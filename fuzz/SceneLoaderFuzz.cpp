// libFuzzer entry: any bytes given to the scene loader either load or fail with a message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/data/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    st::Runtime rt;
    try {
        auto scene = st::SceneLoader::LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        rt.ReplaceScene(std::move(scene));
        rt.StepFrames(2);
    } catch (const st::SceneLoadError&) {
    }
    return 0;
}
