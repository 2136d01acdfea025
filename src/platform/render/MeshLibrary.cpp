/*
 * Keeps a process-wide table from names to shared meshes. The first call of any method builds all
 * the built-in shapes and car meshes, and later registrations join the same table. Each lookup,
 * change and listing holds the table's mutex.
 */
#include "platform/render/MeshLibrary.h"

#include <map>
#include <mutex>

#include "platform/render/CarBodyMeshes.h"
#include "platform/render/MeshFactory.h"

namespace st {
namespace {
struct Entries {
    std::mutex mutex;
    // The transparent comparison lets Find search with a string_view without making a string.
    std::map<std::string, MeshPtr, std::less<>> meshes;
    Entries() {
        meshes["Box"] = MeshFactory::Box();
        // An alias shares the mesh object, so its name field still says "Box", and that is what
        // MeshCodec writes for a "Cube".
        meshes["Cube"] = meshes["Box"];
        meshes["Wedge"] = MeshFactory::Wedge();
        meshes["Ramp"] = meshes["Wedge"];
        meshes["Cylinder"] = MeshFactory::Cylinder();
        meshes["Sphere"] = MeshFactory::Sphere();
        meshes["Capsule"] = MeshFactory::Capsule();
        meshes["Plane"] = MeshFactory::Plane();
        meshes["Quad"] = MeshFactory::Quad();
        meshes["WaterGrid"] = MeshFactory::WaterGrid();
        meshes["Flame"] = MeshFactory::Flame();
        meshes["CarRim"] = CarBodyMeshes::Rim();
        for (const std::string& style : CarBodyMeshes::Styles()) {
            const auto built = CarBodyMeshes::Build(style);
            // Build must return its meshes in the order of MeshKinds, as they are paired by index.
            for (size_t i = 0; i < built.size(); ++i) meshes[CarBodyMeshes::MeshKinds()[i] + "/" + style] = built[i];
        }
    }
};
Entries& entries() {
    static Entries e;
    return e;
}
}  // namespace

MeshPtr MeshLibrary::Find(std::string_view name) {
    Entries& e = entries();
    std::lock_guard lock(e.mutex);
    auto it = e.meshes.find(name);
    return it == e.meshes.end() ? nullptr : it->second;
}

void MeshLibrary::Register(const std::string& name, MeshPtr mesh) {
    Entries& e = entries();
    std::lock_guard lock(e.mutex);
    // An existing name is replaced; holders of the old mesh keep it through their shared pointer.
    e.meshes[name] = std::move(mesh);
}

std::string MeshLibrary::Names() {
    Entries& e = entries();
    std::lock_guard lock(e.mutex);
    std::string out;
    for (auto& [n, m] : e.meshes) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace st
