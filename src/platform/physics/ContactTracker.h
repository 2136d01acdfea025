#pragma once
// Private to the physics layer.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class btManifoldPoint;

namespace st {

class Collider;
class CollisionFilter;
class FilteringDispatcher;
struct ColliderState;
class GameObject;
class Rigidbody;
class Scene;
struct Collision;

// Turns the engine's contacts into per-collider pairs after each step, compares them with the
// previous step's and raises the enter, stay and exit callbacks.
//
// Pairs are kept by the two colliders' creation order, so callbacks come in the same order
// every run: all enters, then all stays, then all exits, each in pair order; within a pair, the
// older collider's side first; on each side the collider's object, then its body's object.
class ContactTracker {
public:
    ContactTracker();
    ~ContactTracker();

    void Scan(FilteringDispatcher& dispatcher, const CollisionFilter& filter);
    void Dispatch();

    // A collider left the world: remember enough of it to report its exits on the next step,
    // even if it is destroyed by then.
    void ColliderRemoved(const Collider& c);
    // Pairs touching a scene that is going away end without callbacks.
    void DropScene(const Scene& scene);
    void Clear();

private:
    struct Pair {
        uint64_t key = 0;
        Ref<Collider> a, b;  // a was created first
        Ref<Rigidbody> bodyA, bodyB;
        uint32_t seqA = 0, seqB = 0;
        bool trigger = false;
        int contactCount = 0;
        std::array<Vec3, 4> points{};
        std::array<Vec3, 4> normals{};  // from b toward a
        std::array<float, 4> separations{};
        Vec3 impulse{0};      // on a
        Vec3 relVelocity{0};  // b minus a
    };
    struct Snapshot {
        uint32_t seq = 0;
        std::string name, tag;
        int layer = 0;
        bool isTrigger = false;
        uint64_t epoch = 0;
    };
    enum class Event { Enter, Stay, Exit };

    // Adds a point of contact (or, without a manifold point, a bare overlap) to the scratch pairs.
    void Add(ColliderState* c0, ColliderState* c1, const btManifoldPoint* pt);

    void Deliver(const Pair& p, Event ev);
    void Side(Collider& self, const Ref<Rigidbody>& body, Collider& other, const Pair& p, bool isA, Event ev);
    template <class Fn>
    void SendTo(GameObject& go, Fn&& call);
    Collider* Resolve(const Ref<Collider>& ref, uint32_t seq);
    bool Involves(const std::vector<Pair>& pairs, uint32_t seq) const;

    std::vector<Pair> scratch_, current_, previous_;
    std::vector<size_t> enters_, stays_, exits_;
    std::vector<Snapshot> snapshots_;
    std::unique_ptr<Scene> standIns_;
    uint64_t epoch_ = 1;
    bool dispatching_ = false;
    bool aborted_ = false;
};

}  // namespace st
