#pragma once
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace st {

// Meshes by name, for scene files ("mesh": "Wedge"). The primitives are always there; the
// track kit registers its generated pieces under names of its own.
class MeshLibrary {
public:
    static MeshPtr Find(std::string_view name);  // null when unknown
    static void Register(const std::string& name, MeshPtr mesh);
    // The names on offer, for error messages.
    static std::string Names();
};

}  // namespace st
