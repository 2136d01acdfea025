#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace st {

RenderWorld* RenderWorld::Current() {
    Runtime* rt = Runtime::current();
    RenderSystem* rs = rt ? rt->system<RenderSystem>() : nullptr;
    return rs ? &rs->world() : nullptr;
}

void RenderWorld::CamerasInDrawOrder(std::vector<Camera*>& out) const {
    out.clear();
    out.insert(out.end(), cameras_.begin(), cameras_.end());
    // Insertion sort: stable, in place, and the list is a handful long.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace st
