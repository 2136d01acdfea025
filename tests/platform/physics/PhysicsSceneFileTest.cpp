/*
 * Checks how physics components travel between scene text and live objects. One scene of a car, a
 * ramp and a ground is loaded and read back through getters, then written out, loaded again and
 * compared field by field. Two further tests feed in bad input: text of the wrong form must stop
 * the load with an exact message, while values out of range are corrected or ignored with one log
 * line and the scene keeps running.
 */
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/data/Instantiate.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/WheelCollider.h"

namespace st {
namespace {
using nlohmann::json;

// The wheel sits on a child object while the body is on its parent, and the friction blocks name
// just some of their keys. Both are deliberate inputs to the checks below.
const char* kCar = R"({
  "objects": [
    {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [100, 1, 100], "friction": 0.9}]},
    {"name": "Ramp", "layer": 8, "components": [{"type": "MeshCollider",
       "vertices": [[0, 0, 0], [0, 1, 4], [2, 1, 4], [2, 0, 0]], "triangles": [0, 1, 2, 0, 2, 3]}]},
    {"name": "Car", "tag": "Player", "transform": {"position": [0, 1, 0]},
     "components": [
       {"type": "Rigidbody", "mass": 1200, "drag": 0.05, "angularDrag": 0.1, "constraints": 66,
        "centerOfMass": [0, -0.2, 0.1], "maxAngularVelocity": 9, "velocity": [0, 0, 2]},
       {"type": "BoxCollider", "center": [0, 0.2, 0], "size": [1.6, 0.5, 3.6], "bounciness": 0.1},
       {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 0},
       {"type": "SphereCollider", "isTrigger": true, "radius": 3},
       {"type": "ConstantForce", "force": [0, 0, 10], "relativeTorque": [0, 1, 0]}
     ],
     "children": [
       {"name": "WheelFL", "transform": {"position": [-0.8, 0, 1.2]},
        "components": [{"type": "WheelCollider", "radius": 0.34, "suspensionDistance": 0.25,
          "suspensionSpring": {"spring": 30000, "damper": 4000, "targetPosition": 0.4},
          "forwardFriction": {"stiffness": 1.5}, "sidewaysFriction": {"extremumSlip": 0.25, "asymptoteValue": 0.6},
          "forceAppPointDistance": 0.1, "mass": 25, "wheelDampingRate": 0.5, "contactOffset": 0.05,
          "motorTorque": 100, "brakeTorque": 5, "steerAngle": 12}]}
     ]}
  ]
})";

class PhysicsSceneFile : public test::PhysicsTest {
protected:
    // Goes through the type's own field list, so a newly registered field joins the comparison
    // without a change here. The result is a plain value that no longer needs the component.
    json FieldsOf(const Component& c) {
        json out = json::object();
        for (const FieldInfo* f : c.type()->AllFields()) out[f->key] = f->write(c);
        return out;
    }
};

TEST_F(PhysicsSceneFile, EveryPhysicsFieldLoadsFromText) {
    // No step is run before the checks, as gravity and the constant force would change the
    // velocity.
    rt->ReplaceScene(SceneLoader::LoadText(kCar, "car.json"));
    GameObject* car = rt->Find("Car");
    ASSERT_NE(car, nullptr);
    auto* rb = car->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 1200);
    EXPECT_EQ(rb->constraints(), 66);
    EXPECT_EQ(rb->centerOfMass(), Vec3(0, -0.2f, 0.1f));
    EXPECT_EQ(rb->maxAngularVelocity(), 9);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 2));
    EXPECT_EQ(car->GetComponent<BoxCollider>()->bounciness(), 0.1f);
    EXPECT_EQ(car->GetComponent<CapsuleCollider>()->direction(), 0);
    EXPECT_TRUE(car->GetComponent<SphereCollider>()->isTrigger());
    EXPECT_EQ(car->GetComponent<ConstantForce>()->relativeTorque, Vec3(0, 1, 0));
    auto* w = rt->Find("Car/WheelFL")->GetComponent<WheelCollider>();
    EXPECT_EQ(w->suspensionSpring(), (JointSpring{30000, 4000, 0.4f}));
    EXPECT_EQ(w->forwardFriction().stiffness, 1.5f);
    EXPECT_EQ(w->forwardFriction().extremumSlip, 0.4f) << "keys left out keep their defaults";
    EXPECT_EQ(w->sidewaysFriction().asymptoteValue, 0.6f);
    EXPECT_EQ(w->contactOffset(), 0.05f);
    EXPECT_EQ(w->steerAngle(), 12);
    // The wheel has no body of its own and finds the one on the car above it.
    EXPECT_EQ(w->attachedRigidbody(), rb);
    auto* mesh = rt->Find("Ramp")->GetComponent<MeshCollider>();
    EXPECT_EQ(mesh->triangles().size(), 6u);
    RaycastHit hit;
    // The ramp climbs from y = 0 at z = 0 to y = 1 at z = 4, so at z = 2 the ray must land at 0.5.
    // The mask holds layer 8, the ramp's, which leaves the ground out.
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 5, 2), Vec3(0, -1, 0), hit, 10, 1 << 8));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
}

TEST_F(PhysicsSceneFile, LoadWriteLoadKeepsEveryField) {
    rt->ReplaceScene(SceneLoader::LoadText(kCar, "car.json"));
    Steps(1);  // centre of mass and velocity as the world has them
    json doc = {{"objects", json::array()}};
    // Only roots are written here; children have to come along inside their parent's entry, or the
    // second map would lack the wheel.
    for (GameObject* root : rt->activeScene().roots()) doc["objects"].push_back(ObjectToEntry(*root));
    // The key is object path plus type name, which is unique as long as no object carries two
    // components of one type. A second one would overwrite the first.
    std::map<std::string, json> first;
    for (auto& go : rt->activeScene().objects())
        for (auto& c : go->components()) first[go->path() + "/" + c->typeName()] = FieldsOf(*c);
    // Going through text makes the numbers survive printing and parsing too. The first map holds
    // copies, so it stays valid when the old scene is replaced.
    rt->ReplaceScene(SceneLoader::LoadText(doc.dump(), "again.json"));
    std::map<std::string, json> second;
    for (auto& go : rt->activeScene().objects())
        for (auto& c : go->components()) second[go->path() + "/" + c->typeName()] = FieldsOf(*c);
    EXPECT_EQ(first, second);
    // One on the ground, one on the ramp, five on the car and one on the wheel. The count also
    // keeps two empty maps from passing as equal.
    EXPECT_EQ(first.size(), 8u);
}

TEST_F(PhysicsSceneFile, BrokenValuesFailWithTheFileAndPath) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Each message names the file, then the place in the document, then the cause. For nested
    // blocks the path ends at the block, and the offending key is named in the text.
    const Case cases[] = {
        {R"({"type": "WheelCollider", "suspensionSpring": {"sprung": 1}})",
         "bad.json: /objects/0/components/0/suspensionSpring: unknown key \"sprung\" (expected spring, damper, "
         "targetPosition)"},
        {R"({"type": "WheelCollider", "forwardFriction": {"stiffness": -1}})",
         "bad.json: /objects/0/components/0/forwardFriction: stiffness: must not be negative, got -1"},
        {R"({"type": "SphereCollider", "radius": "big"})",
         "bad.json: /objects/0/components/0/radius: expected a number, got \"big\""},
        {R"({"type": "Rigidbody", "centerOfMass": [0, 1]})",
         "bad.json: /objects/0/components/0/centerOfMass: expected an array of 3 numbers, got [0,1]"},
        {R"({"type": "BoxCollider", "sise": [1, 1, 1]})",
         "bad.json: /objects/0/components/0/sise: unknown field \"sise\" of BoxCollider"},
        {R"({"type": "Collider"})",
         "bad.json: /objects/0/components/0/type: \"Collider\" cannot be added as a component"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Wraps the fragment as the first component of the first object, which is why the expected
        // paths begin with /objects/0/components/0.
        const std::string text = std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}";
        try {
            SceneLoader::LoadText(text, "bad.json");
            // Reached only if the load did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(PhysicsSceneFile, OutOfRangeValuesAndBrokenMeshesAreReportedOnceAndPlayGoesOn) {
    // All of this is well-formed text with the right types, so loading must succeed; just the
    // values are unusable.
    const char* text = R"({"objects": [
      {"name": "Track", "children": [
        {"name": "Piece", "components": [{"type": "MeshCollider",
           "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "triangles": [0, 1, 7]}]}]},
      {"name": "Crate", "transform": {"position": [0, 2, 0]},
       "components": [{"type": "Rigidbody", "mass": -3}, {"type": "BoxCollider", "size": [1, -2, 1]},
                      {"type": "CapsuleCollider", "direction": 5}]}
    ]})";
    rt->ReplaceScene(SceneLoader::LoadText(text, "range.json"));
    // Sixty steps are 1.2 seconds. That gives a repeated report time to show up and lets the crate
    // fall well below its start at y = 2.
    Steps(60);
    // The qualifier is needed because the fixture has a member function named Log, which would be
    // found first.
    const auto lines = st::Log::Lines();
    // Compares whole lines, so the count of 1 checks both the wording and that it is not repeated.
    auto has = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(has("Rigidbody on \"Crate\": mass -3 is out of range (1e-07 to 1000000000); using 1e-07"), 1);
    EXPECT_EQ(has("BoxCollider on \"Crate\": size -2 is negative; using 2"), 1);
    EXPECT_EQ(has("CapsuleCollider on \"Crate\": direction 5 is not an axis (0 x, 1 y, 2 z); kept 1"), 1);
    // Positions count from 0 in the index list 0, 1, 7, and the object is named by its full path.
    EXPECT_EQ(has("MeshCollider on \"Track/Piece\": triangle index 7 at position 2 is out of range (3 vertices); "
                  "it collides with nothing"),
              1);
    // The negative side is mirrored to 2 and the other two sides are left as they were.
    EXPECT_EQ(rt->Find("Crate")->GetComponent<BoxCollider>()->size(), Vec3(1, 2, 1));
    EXPECT_LT(rt->Find("Crate")->transform().position().y, 0) << "nothing to stand on: the broken mesh is not there";
}

}  // namespace
}  // namespace st
