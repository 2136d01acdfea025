#pragma once
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace st {

// GPU copies of meshes: a vertex array per mesh, refreshed when the mesh changes, dropped
// when the mesh is gone. The instance attributes (3..6, a model matrix each) read from the
// shared instance buffer; Bind points them at a run of instances.
class GlMeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> source;
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
    };

    explicit GlMeshCache(GLuint instanceBuffer) : instances_(instanceBuffer) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Entry& Get(const MeshPtr& mesh);
    // Binds the mesh's vertex array with its instances starting at `firstInstance`.
    void Bind(const Entry& e, size_t firstInstance) const;
    // Frees the copies of meshes that no longer exist.
    void Sweep();

private:
    static void Free(Entry& e);
    GLuint instances_;
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace st
