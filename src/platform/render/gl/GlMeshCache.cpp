/*
 * Keeps one vertex array, vertex buffer and index buffer for each mesh and uploads again when the
 * mesh's version changes. Get finds or refreshes an entry, Bind then aims its instance attributes
 * at a place in the shared instance buffer, and Sweep deletes entries whose mesh has died. The
 * cache holds only weak references, so it does not keep a mesh alive. It does not own the instance
 * buffer.
 */
#include "platform/render/gl/GlMeshCache.h"

#include <cstddef>
#include <glm/glm.hpp>

namespace st {

GlMeshCache::~GlMeshCache() {
    for (auto& [k, e] : entries_) Free(e);
}

// Zeroing the names makes a second call harmless, and a zero vao is what tells Get to build the
// objects anew.
void GlMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    e.vao = e.vbo = e.ebo = 0;
}

// The mesh must not be null. The reference stays valid while other meshes are added, because
// unordered_map does not move its elements, but not after Sweep erases the entry.
const GlMeshCache::Entry& GlMeshCache::Get(const MeshPtr& mesh) {
    // The key is a bare address, which a new mesh can reuse after an old one dies; comparing the
    // weak pointer tells the two apart.
    Entry& e = entries_[mesh.get()];
    if (e.vao && e.source.lock() == mesh && e.version == mesh->version()) return e;
    if (!e.vao || e.source.lock() != mesh) {
        Free(e);
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ebo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // The index buffer binding is stored in the vertex array, so it is made while that array
        // is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
        // A mat4 fills four vec4 attributes. Divisor 1 advances them once per instance; their
        // pointers are left to Bind.
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribDivisor(3 + i, 1);
        }
        glBindVertexArray(0);
    }
    e.source = mesh;
    e.version = mesh->version();
    e.indexCount = static_cast<GLsizei>(mesh->indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    // Binding the vertex array also brings back its index buffer, the target of the next upload.
    glBindVertexArray(e.vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return e;
}

void GlMeshCache::Bind(const Entry& e, size_t firstInstance) const {
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // With firstInstance 5 the base is 5 * 64 = 320, and the four columns start at 320, 336, 352
    // and 368.
    const size_t base = firstInstance * sizeof(glm::mat4);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace st
