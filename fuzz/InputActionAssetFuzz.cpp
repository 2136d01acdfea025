// libFuzzer entry: any bytes given to the action-asset loader load (and then write back and load
// again to the same asset) or fail with a message naming where.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/InputActionAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<st::InputActionAsset> asset;
    try {
        asset = st::InputActionAsset::FromJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.inputactions");
    } catch (const st::InputActionAssetError&) {
        return 0;
    }
    // What loaded writes back into the format and loads again as the same asset.
    auto again = st::InputActionAsset::FromJson(asset->ToJson(), "fuzz.inputactions");
    if (!again->SameAs(*asset) || again->ToJson() != asset->ToJson()) std::abort();
    for (auto& m : asset->maps)
        for (auto& a : m->actions) asset->FindAction(a->name);
    asset->Enable();
    asset->Disable();
    return 0;
}
