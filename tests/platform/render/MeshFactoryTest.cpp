// The primitive meshes: well formed, the sizes content expects, and faces that face outward
// (the renderer culls back faces, so a face wound the wrong way would vanish).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace st {
namespace {

struct Shape {
    const char* name;
    Vec3 min, max;
    bool closed;
};

TEST(MeshFactoryTest, PrimitivesAreWellFormedSizedAndFaceOutward) {
    const Shape shapes[] = {
        {"Box", Vec3(-0.5f), Vec3(0.5f), true},
        {"Wedge", Vec3(-0.5f), Vec3(0.5f), true},
        {"Sphere", Vec3(-0.5f), Vec3(0.5f), true},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"Plane", {-5, 0, -5}, {5, 0, 5}, false},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        MeshPtr m = MeshLibrary::Find(s.name);
        ASSERT_TRUE(m);
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (const Vertex& v : m->vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->boundsMin()[a], s.min[a], 0.02f);
            EXPECT_NEAR(m->boundsMax()[a], s.max[a], 0.02f);
        }
        // Every triangle's front (by the winding rule) points away from the middle, and agrees
        // with the vertex normals the lighting uses.
        // A point inside the (convex) shape: the average of its corners.
        Vec3 centre(0);
        for (const Vertex& v : m->vertices) centre += v.position / static_cast<float>(m->vertices.size());
        int inward = 0, disagree = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const Vec3& a = m->vertices[m->indices[t]].position;
            const Vec3& b = m->vertices[m->indices[t + 1]].position;
            const Vec3& c = m->vertices[m->indices[t + 2]].position;
            const Vec3 n = MeshBuilder::FaceNormal(a, b, c);
            if (s.closed && glm::dot(n, (a + b + c) / 3.0f - centre) <= 0) ++inward;
            for (size_t k = 0; k < 3; ++k)
                if (glm::dot(n, m->vertices[m->indices[t + k]].normal) <= 0) ++disagree;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(disagree, 0);
    }
    // The plane faces up and the quad faces -z, toward a camera looking along +z.
    EXPECT_EQ(MeshLibrary::Find("Plane")->vertices[0].normal, Vec3(0, 1, 0));
    EXPECT_EQ(MeshLibrary::Find("Quad")->vertices[0].normal, Vec3(0, 0, -1));
}

TEST(MeshFactoryTest, TrackPiecesRegisteredByNameAreFoundLikePrimitives) {
    MeshBuilder b("LoopSegment");
    b.AddQuad({0, 0, 0}, {4, 0, 0}, {0, 0, 5});
    MeshLibrary::Register("track/loop", b.Finish());
    ASSERT_TRUE(MeshLibrary::Find("track/loop"));
    EXPECT_EQ(MeshLibrary::Find("track/loop")->triangleCount(), 2u);
    EXPECT_NE(MeshLibrary::Names().find("track/loop"), std::string::npos);
    EXPECT_EQ(MeshLibrary::Find("track/tube"), nullptr);
}

}  // namespace
}  // namespace st
