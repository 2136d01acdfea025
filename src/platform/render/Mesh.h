#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"

namespace st {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

// Triangles in CPU memory. Winding: seen from the front, with the texture the right way round,
// a triangle's vertices run so that cross(b - a, c - a) points away from the viewer (the
// convention of our left-handed, +z forward world); the GL renderer turns that into its own.
class Mesh {
public:
    explicit Mesh(std::string name = "") : name(std::move(name)) {}

    std::string name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    void RecalculateBounds();
    const Vec3& boundsMin() const { return min_; }
    const Vec3& boundsMax() const { return max_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Bumped on every change, so GPU copies know to refresh.
    uint64_t version() const { return version_; }
    void MarkChanged() {
        ++version_;
        RecalculateBounds();
    }

private:
    Vec3 min_{0};
    Vec3 max_{0};
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace st
