/*
 * Checks rays, swept boxes and sphere overlaps against a small fixed scene whose distances can be
 * worked out by hand. The set-up places the solids and a trigger along one axis, and each test
 * adds what else it needs before querying. Tables of cases vary reach, layer mask, trigger
 * handling and box shape, and compare the object hit and the distance. Queries go through static
 * calls on the physics world, so the tests hold no query state beyond the hit or list they pass
 * in.
 */
#include <optional>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

namespace st {
namespace {

// Along +x at height 1: a trigger (2..4), a crate on layer 9 (4.5..5.5) and a wall on layer 8
// (9.5..10.5), over a ground at y = 0.
class PhysicsQueries : public test::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        Trigger("Zone", Vec3(3, 1, 0), Vec3(2, 2, 2));
        crate = Box("Crate", Vec3(5, 1, 0), Vec3(1), true);
        crate->SetLayer(9);
        // Kinematic, so gravity does not pull the crate down from y = 1 when a test steps the
        // world.
        crate->GetComponent<Rigidbody>()->SetIsKinematic(true);
        wall = Box("Wall", Vec3(10, 1, 0), Vec3(1, 4, 4), false);
        wall->SetLayer(8);
    }
    static constexpr int kAll = Physics::AllLayers;
    // Every layer bit except bit 9, the crate's.
    static constexpr int kNoCrate = ~(1 << 9);
    GameObject* crate = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(PhysicsQueries, RaycastHonoursMasksDistancesAndTriggers) {
    struct Case {
        const char* what;
        Vec3 origin;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        // An empty value means that the ray must miss.
        std::optional<std::pair<const char*, float>> hit;  // object, distance
    };
    // Despite its name this defers to the global switch; the cases that use it expect triggers to
    // be skipped under the current setting.
    const auto Ignore = QueryTriggerInteraction::UseGlobal;
    // Distances run from the origin to the near face: the crate is 1 m wide at x = 5, so its face
    // is at 4.5, and 4.4 falls short. A ray starting inside the crate does not report it and goes
    // on to the wall, 9.5 - 5 = 4.5 away.
    const Case cases[] = {
        {"closest solid", Vec3(0, 1, 0), 100, kAll, Ignore, {{"Crate", 4.5f}}},
        {"mask skips the crate", Vec3(0, 1, 0), 100, kNoCrate, Ignore, {{"Wall", 9.5f}}},
        {"too short", Vec3(0, 1, 0), 4.4f, kAll, Ignore, std::nullopt},
        {"only the wall's layer, short of it", Vec3(0, 1, 0), 9.4f, 1 << 8, Ignore, std::nullopt},
        {"triggers on request", Vec3(0, 1, 0), 100, kAll, QueryTriggerInteraction::Collide, {{"Zone", 2}}},
        {"starting inside the crate", Vec3(5, 1, 0), 100, kAll, Ignore, {{"Wall", 4.5f}}},
        {"infinite reach", Vec3(-1000, 1, 0), Physics::kInfinity, kAll, Ignore, {{"Crate", 1004.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got = Physics::Raycast(c.origin, Vec3(1, 0, 0), hit, c.maxDistance, c.mask, c.triggers);
        // Must be an assertion that stops the test: below it the expected value is read without a
        // further check.
        ASSERT_EQ(got, c.hit.has_value());
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.hit->first);
        EXPECT_NEAR(hit.distance, c.hit->second, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.origin.x + c.hit->second, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
        EXPECT_EQ(hit.transform, &hit.collider->transform());
    }
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    // The same start and heading hit the crate in the first case. The direction has length 2 here,
    // so it need not be a unit vector.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(2, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone") << "the global switch lets triggers in";
}

TEST_F(PhysicsQueries, RaycastDownFindsTheGroundAndSkipsTheIgnoreRaycastLayer) {
    GameObject* ghost = Box("Ghost", Vec3(0, 3, 0), Vec3(1), false);
    ghost->SetLayer(Physics::kIgnoreRaycastLayer);
    RaycastHit hit;
    // The ghost spans y = 2.5 to 3.5, right in the ray's way, but the default mask leaves out its
    // layer. Naming all layers explicitly, as the second cast does, brings it back.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // The ground has a collider but no body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "Ghost");
}

TEST_F(PhysicsQueries, BoxCastHonoursMasksDistancesAndStartingOverlaps) {
    const Quat none(1, 0, 0, 0);
    const Quat turned = EulerToQuat(Vec3(0, 45, 0));
    struct Case {
        const char* what;
        Vec3 halfExtents;
        Quat orientation;
        float maxDistance;
        int mask;
        std::optional<std::pair<const char*, float>> hit;
    };
    // The distance is how far the box centre travels: a half width of 0.5 stops at 4.5 - 0.5 = 4.0
    // before the crate, so a reach of 3.9 misses. Turned by 45 degrees, the box leads with half
    // its diagonal, about 0.707, and stops at about 3.793. The tall box spans y = -1 to 3 and so
    // starts inside the ground.
    const Case cases[] = {
        {"closest solid", Vec3(0.5f), none, 100, kAll, {{"Crate", 4.0f}}},
        {"mask skips the crate", Vec3(0.5f), none, 100, kNoCrate, {{"Wall", 9.0f}}},
        {"too short", Vec3(0.5f), none, 3.9f, kAll, std::nullopt},
        {"turned: its corner leads", Vec3(0.5f), turned, 100, kAll, {{"Crate", 4.5f - 0.5f * std::sqrt(2.0f)}}},
        // Tall enough to sink into the ground from the start: the ground is not a hit.
        {"overlapping the ground", Vec3(0.5f, 2, 0.5f), none, 100, kAll, {{"Crate", 4.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        const bool got =
            Physics::BoxCast(Vec3(0, 1, 0), c.halfExtents, Vec3(1, 0, 0), hit, c.orientation, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.hit.has_value());
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject().name, c.hit->first);
        EXPECT_NEAR(hit.distance, c.hit->second, 1e-3f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
        // The contact point lies on the struck face, not at the centre of the stopped box.
        EXPECT_NEAR(hit.point.x, c.hit->first == std::string("Crate") ? 4.5f : 9.5f, 1e-3f);
    }
}

TEST_F(PhysicsQueries, CastsReachRoundAndMeshShapesToo) {
    GameObject* ball = Make("Ball");
    ball->transform().SetPosition(Vec3(0, 1, 6));
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* pill = Make("Pill");
    pill->transform().SetPosition(Vec3(0, 1, -6));
    pill->AddComponent<CapsuleCollider>()->SetDirection(0);  // lying along x
    GameObject* ramp = Make("Ramp");
    ramp->transform().SetPosition(Vec3(-6, 0, 0));
    // Two triangles: a square 2 m on a side standing upright, facing -x... and +x.
    ramp->AddComponent<MeshCollider>()->SetMesh({{0, 0, -1}, {0, 2, -1}, {0, 2, 1}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3});
    struct Case {
        Vec3 dir;
        const char* name;
        float rayDistance, boxDistance;
    };
    // The surfaces of ball and pill are 6 - 0.5 = 5.5 away and the flat mesh 6. The box has a half
    // width of 0.25, so each of its distances is that much shorter.
    for (const Case& c : {Case{Vec3(0, 0, 1), "Ball", 5.5f, 5.25f}, Case{Vec3(0, 0, -1), "Pill", 5.5f, 5.25f},
                          Case{Vec3(-1, 0, 0), "Ramp", 6, 5.75f}}) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), c.dir, hit, 20));
        EXPECT_EQ(hit.collider->gameObject().name, c.name);
        EXPECT_NEAR(hit.distance, c.rayDistance, 1e-2f);
        ASSERT_TRUE(Physics::BoxCast(Vec3(0, 1, 0), Vec3(0.25f), c.dir, hit, Quat(1, 0, 0, 0), 20));
        EXPECT_EQ(hit.collider->gameObject().name, c.name);
        EXPECT_NEAR(hit.distance, c.boxDistance, 5e-2f);
    }
    RaycastHit hit;
    // The ray through the middle above runs along the diagonal shared by both triangles. At z =
    // 0.5 that diagonal is at y = 1.5, so a ray at y = 0.5 passes clearly below it and lands in
    // the second triangle, index 1.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0.5f, 0.5f), Vec3(-1, 0, 0), hit, 20));
    EXPECT_EQ(hit.triangleIndex, 1);
}

TEST_F(PhysicsQueries, HitsOnABodysChildNameTheChildAndTheBody) {
    GameObject* cabin = Make("Cabin", crate);
    cabin->transform().SetLocalPosition(Vec3(0, 1, 0));
    cabin->AddComponent<BoxCollider>();
    RaycastHit hit;
    // The cabin's centre is at y = 2, while the crate ends at y = 1.5, so the ray meets the child
    // alone.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 2, 0), Vec3(1, 0, 0), hit, 20));
    EXPECT_EQ(hit.collider->gameObject().name, "Cabin");
    EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.collider->attachedRigidbody(), crate->GetComponent<Rigidbody>());
    // The child keeps its own layer for masks.
    cabin->SetLayer(12);
    Steps(1);
    // A reach of 7 ends before the wall at 9.5, which would otherwise be hit at this height. With
    // the cabin's layer masked out nothing is left.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 2, 0), Vec3(1, 0, 0), hit, 7, ~(1 << 12)));
}

TEST_F(PhysicsQueries, OverlapSphereListsEachColliderOnceByMask) {
    GameObject* cabin = Make("Cabin", crate);
    cabin->transform().SetLocalPosition(Vec3(0, 0.8f, 0));
    cabin->AddComponent<BoxCollider>();
    std::vector<Collider*> found;
    // Sorted, so the checks do not depend on the order in which colliders are found. It reads the
    // list afresh at each call.
    auto names = [&] {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name);
        std::sort(n.begin(), n.end());
        return n;
    };
    // The sphere's lowest point is at y = 0, so it just touches the ground, and that counts. It
    // also reaches into the zone, which is a trigger and is not listed.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(4.5f, 1, 0), 1.0f, found), 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"Cabin", "Crate", "Ground"}));
    EXPECT_EQ(Physics::OverlapSphere(Vec3(4.5f, 1, 0), 1.0f, found, 1 << 9), 1) << "only the crate's layer";
    // The earlier three names are gone, so a query replaces the contents of the list.
    EXPECT_EQ(names(), (std::vector<std::string>{"Crate"}));
    // The sphere reaches down to y = 1.8, inside the zone whose top is at 2, and stays clear of
    // the crate and cabin.
    EXPECT_EQ(Physics::OverlapSphere(Vec3(3, 2.3f, 0), 0.5f, found), 0) << "triggers are left out";
    EXPECT_EQ(
        Physics::OverlapSphere(Vec3(3, 2.3f, 0), 0.5f, found, Physics::AllLayers, QueryTriggerInteraction::Collide), 1);
    // The wall's top is at y = 3. A sphere centred at 3.4 reaches down to 2.9 and touches it; one
    // at 3.6 ends at 3.1 and does not.
    EXPECT_TRUE(Physics::CheckSphere(Vec3(10, 3.4f, 0), 0.5f));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(10, 3.6f, 0), 0.5f));
}

TEST_F(PhysicsQueries, NewCollidersAreSeenBeforeTheNextStep) {
    GameObject* post = Box("Post", Vec3(1, 1, 0), Vec3(0.2f, 2, 0.2f), false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name, "Post");
    // No step runs between the changes and the casts, so both adding and switching off a collider
    // must show up at once.
    post->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(1, 0, 0), hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name, "Crate");
}

}  // namespace
}  // namespace st
