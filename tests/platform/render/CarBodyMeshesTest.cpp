// The cars' procedural bodies: every style builds its six meshes inside the unit body box, lamps
// face the way they shine, glass faces out, the styles differ, and the car table uses ten of them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/data/Assets.h"
#include "platform/render/CarBodyMeshes.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace st {
namespace {

Vec3 FaceOf(const Mesh& m, size_t t) {
    return MeshBuilder::FaceNormal(m.vertices[m.indices[t]].position, m.vertices[m.indices[t + 1]].position,
                                   m.vertices[m.indices[t + 2]].position);
}

Vec3 Middle(const Mesh& m) {
    Vec3 c(0);
    for (const Vertex& v : m.vertices) c += v.position / static_cast<float>(m.vertices.size());
    return c;
}

TEST(CarBodyMeshesTest, EveryStyleBuildsSixSoundMeshesInsideTheBodyBox) {
    ASSERT_EQ(CarBodyMeshes::Styles().size(), 10u);
    for (const std::string& style : CarBodyMeshes::Styles()) {
        SCOPED_TRACE(style);
        const auto meshes = CarBodyMeshes::Build(style);
        ASSERT_EQ(meshes.size(), CarBodyMeshes::MeshKinds().size());
        for (size_t k = 0; k < meshes.size(); ++k) {
            SCOPED_TRACE(CarBodyMeshes::MeshKinds()[k]);
            const Mesh& m = *meshes[k];
            ASSERT_FALSE(m.indices.empty());
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
            for (const Vertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_GE(m.boundsMin().x, -0.5f);
            EXPECT_LE(m.boundsMax().x, 0.5f);
            EXPECT_GE(m.boundsMin().y, 0.0f);
            EXPECT_LE(m.boundsMax().y, 1.05f);
            EXPECT_GE(m.boundsMin().z, -0.53f);
            EXPECT_LE(m.boundsMax().z, 0.53f);
            // Every vertex normal agrees with its triangle's front (the renderer culls backs).
            for (size_t t = 0; t < m.indices.size(); t += 3)
                for (size_t c = 0; c < 3; ++c) ASSERT_GT(glm::dot(FaceOf(m, t), m.vertices[m.indices[t + c]].normal), 0);
        }
        // Headlights look forward, tail and brake lights back, the brake lights over the tail lights.
        for (size_t t = 0; t < meshes[3]->indices.size(); t += 3) EXPECT_GT(FaceOf(*meshes[3], t).z, 0.99f);
        for (size_t t = 0; t < meshes[4]->indices.size(); t += 3) EXPECT_LT(FaceOf(*meshes[4], t).z, -0.99f);
        EXPECT_LT(meshes[5]->boundsMin().z, meshes[4]->boundsMin().z);
        // The glass faces out of the glasshouse; the paint's roof faces the sky.
        const Vec3 mid = Middle(*meshes[2]);
        for (size_t t = 0; t < meshes[2]->indices.size(); t += 3) {
            if (style == "buggy") break;  // an open car's screen is two-sided
            const Mesh& g = *meshes[2];
            const Vec3 at = (g.vertices[g.indices[t]].position + g.vertices[g.indices[t + 1]].position +
                             g.vertices[g.indices[t + 2]].position) / 3.0f;
            EXPECT_GT(glm::dot(FaceOf(g, t), at - mid), 0);
        }
        // The lower body's flanks face outward, away from the car's middle line.
        int inward = 0;
        const Mesh& p = *meshes[0];
        for (size_t t = 0; t < p.indices.size(); t += 3) {
            const Vec3 n = FaceOf(p, t);
            const Vec3 at = p.vertices[p.indices[t]].position;
            if (std::abs(n.x) > 0.9f && std::abs(at.x) > 0.44f && at.y < 0.55f && n.x * at.x < 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_TRUE(CarBodyMeshes::Build("tank").empty());
}

TEST(CarBodyMeshesTest, TheStylesHaveDifferentShapes) {
    std::set<std::vector<float>> seen;
    for (const std::string& style : CarBodyMeshes::Styles()) {
        const auto meshes = CarBodyMeshes::Build(style);
        std::vector<float> sig;
        for (const MeshPtr& m : meshes) {
            const Vec3 c = Middle(*m);
            sig.insert(sig.end(), {c.x, c.y, c.z, m->boundsMax().y, m->boundsMin().z, static_cast<float>(m->vertices.size())});
        }
        EXPECT_TRUE(seen.insert(sig).second) << style << " looks like another style";
    }
}

TEST(CarBodyMeshesTest, TheTenCarsWearTenStylesAllInTheMeshLibrary) {
    std::ifstream in(Assets::Root() + "/cars/cars.json");
    std::stringstream ss;
    ss << in.rdbuf();
    const auto cars = nlohmann::json::parse(ss.str())["cars"];
    ASSERT_EQ(cars.size(), 10u);
    std::set<std::string> styles;
    for (const auto& car : cars) {
        const std::string style = car["body"].value("style", "");
        SCOPED_TRACE(car["name"].get<std::string>());
        styles.insert(style);
        for (const std::string& kind : CarBodyMeshes::MeshKinds()) EXPECT_TRUE(MeshLibrary::Find(kind + "/" + style)) << kind;
    }
    EXPECT_EQ(styles.size(), 10u);
    ASSERT_TRUE(MeshLibrary::Find("CarRim"));
    EXPECT_NEAR(MeshLibrary::Find("CarRim")->boundsMax().x, 0.5f, 0.02f);
}

}  // namespace
}  // namespace st
