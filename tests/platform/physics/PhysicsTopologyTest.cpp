#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/WheelCollider.h"

namespace st {
namespace {

// The shape of bodies changing while they touch things: colliders switched, destroyed,
// re-parented and re-shaped, bodies added and removed under existing colliders.
class PhysicsTopology : public test::PhysicsTest {};

TEST_F(PhysicsTopology, BodiesKeepWorkingWhileTheirCollidersComeAndGo) {
    Ground();
    Log(Trigger("Zone", Vec3(0, 1, 0), Vec3(6, 2, 6)));
    GameObject* car = Box("Car", Vec3(0, 1, 0), Vec3(2, 0.5f, 3), true);
    car->GetComponent<Rigidbody>()->SetMass(400);
    Log(car);
    std::vector<GameObject*> parts;
    for (int i = 0; i < 4; ++i) {
        GameObject* p = Box("Part" + std::to_string(i), Vec3(0), Vec3(0.5f), false, car);
        p->transform().SetLocalPosition(Vec3(i % 2 ? 0.8f : -0.8f, 0.5f, i < 2 ? 1.0f : -1.0f));
        parts.push_back(p);
    }
    GameObject* wheel = Make("Wheel", car);
    wheel->transform().SetLocalPosition(Vec3(0, -0.2f, 1.2f));
    wheel->AddComponent<WheelCollider>();
    for (int step = 0; step < 200; ++step) {
        GameObject* p = parts[static_cast<size_t>(step) % parts.size()];
        switch (step % 7) {
            case 0: p->GetComponent<BoxCollider>()->SetEnabled(!p->GetComponent<BoxCollider>()->enabled()); break;
            case 1: p->GetComponent<BoxCollider>()->SetSize(Vec3(0.3f + 0.01f * static_cast<float>(step % 10))); break;
            case 2: p->GetComponent<BoxCollider>()->SetIsTrigger(step % 2 == 0); break;
            case 3: p->transform().SetLocalScale(Vec3(1.0f + 0.1f * static_cast<float>(step % 3))); break;
            case 4: wheel->SetActive(step % 2 == 0); break;
            case 5: p->SetLayer(step % 2 ? 3 : 0); break;
            case 6: car->GetComponent<Rigidbody>()->SetMass(400.0f + 50.0f * static_cast<float>(step % 5)); break;
        }
        if (step == 100) {
            rt->Destroy(parts[3]);
            parts.pop_back();
        }
        Steps(1);
    }
    EXPECT_NEAR(car->transform().position().y, 0.25f, 0.6f) << "still standing on the ground";
    EXPECT_GT(Count("Zone.TriggerEnter(Car)"), 0u);
}

TEST_F(PhysicsTopology, CollidersFollowTheNearestBodyAsBodiesAndParentsChange) {
    Ground();
    GameObject* crate = Box("Crate", Vec3(0, 3, 0), Vec3(1), false);  // static at first
    GameObject* lid = Box("Lid", Vec3(0), Vec3(1, 0.2f, 1), false, crate);
    lid->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    Steps(5);
    EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(crate->transform().position().y, 3, 1e-5f);
    // A body added above existing colliders takes them along.
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(80);
    EXPECT_EQ(lid->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "fell and landed, lid and all";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, lid->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, rb);
    // Moved out from under the body, the lid becomes static where it is left.
    lid->transform().SetParent(nullptr);
    lid->transform().SetPosition(Vec3(5, 3, 0));
    Steps(30);
    EXPECT_EQ(lid->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(lid->transform().position().y, 3, 1e-5f);
    // And with the body gone, the crate's own collider is static again.
    rt->Destroy(rb);
    Steps(2);
    crate->transform().SetPosition(Vec3(0, 4, 0));
    Steps(30);
    EXPECT_NEAR(crate->transform().position().y, 4, 1e-5f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 6, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, crate->GetComponent<Collider>());
}

TEST_F(PhysicsTopology, MeshesOnBodiesCollideAsTheirHull) {
    Ground();
    GameObject* rock = Make("Rock");
    rock->transform().SetPosition(Vec3(0, 3, 0));
    // An open tetrahedron: as a static mesh it is two-faced triangles; on a body its hull.
    rock->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {0, 1, 2, 0, 1, 3});
    rock->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(rock->transform().position().y, 0, 0.06f) << "rests on its base";
}

}  // namespace
}  // namespace st
