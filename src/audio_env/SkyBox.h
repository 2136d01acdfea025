#pragma once
#include <utility>

#include "platform/data/FieldOps.h"

namespace st {

// The skies a level can have: entries 0, 1, 2 of EnviormentManager.SkyBoxMaterial.
enum class SkyBox { SkyBox1 = 0, SkyBox2 = 1, SkyBox3 = 2 };

template <>
struct EnumNames<SkyBox> {
    static constexpr std::pair<const char*, SkyBox> values[] = {
        {"SkyBox1", SkyBox::SkyBox1}, {"SkyBox2", SkyBox::SkyBox2}, {"SkyBox3", SkyBox::SkyBox3}};
};

}  // namespace st
