#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <exception>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FilteringDispatcher.h"
#include "platform/physics/Rigidbody.h"

namespace st {
namespace {

// Takes the place of a collider destroyed while it still had pairs, so its partners hear of the
// exit with its name, tag and layer. Lives in a scene that never runs.
class StandInCollider final : public Collider {
public:
    ColliderShape shape() const override { return {}; }
};

// Goes by the role in the engine, not by the isTrigger flag, so wheels count as sensors too.
bool isSensor(const ColliderState& c) {
    return c.role == ColliderState::Role::StaticTrigger || c.role == ColliderState::Role::BodyTrigger ||
           c.role == ColliderState::Role::Wheel;
}
bool isDynamic(const ColliderState& c) { return c.owner && !c.owner->rb->isKinematic(); }
// A collider without a body counts as standing still.
Vec3 velocityOf(const ColliderState& c) { return c.owner ? c.owner->preStepVelocity : Vec3(0); }

}  // namespace

ContactTracker::ContactTracker() = default;
ContactTracker::~ContactTracker() = default;

void ContactTracker::Add(ColliderState* c0, ColliderState* c1, const btManifoldPoint* pt) {
    // The collider created first becomes side a, however the engine orders the two. Colliders 9
    // and 4 are swapped and get the key (4 << 32) | 9, so the pair can be matched from step to
    // step.
    const bool swap = c0->collider->creationSeq() > c1->collider->creationSeq();
    ColliderState* a = swap ? c1 : c0;
    ColliderState* b = swap ? c0 : c1;
    const uint64_t key = (uint64_t(a->collider->creationSeq()) << 32) | b->collider->creationSeq();
    // Only the last entry is compared, which catches points of one pair that arrive in a row.
    // Repeats further back get a second entry, which Scan merges after sorting.
    if (scratch_.empty() || scratch_.back().key != key) {
        Pair& p = scratch_.emplace_back();
        p.key = key;
        p.a = a->collider;
        p.b = b->collider;
        p.bodyA = a->owner ? a->owner->rb : nullptr;
        p.bodyB = b->owner ? b->owner->rb : nullptr;
        p.seqA = a->collider->creationSeq();
        p.seqB = b->collider->creationSeq();
        p.trigger = isSensor(*a) || isSensor(*b);
        p.contactCount = 0;
        p.impulse = Vec3(0);
        p.relVelocity = velocityOf(*b) - velocityOf(*a);
    }
    // A sensor hit has no contact point; the pair is recorded with no contacts and no impulse.
    if (!pt) return;
    Pair& p = scratch_.back();
    // Bullet's normal points from body1 toward body0.
    const Vec3 towardA = swap ? -bt::V(pt->m_normalWorldOnB) : bt::V(pt->m_normalWorldOnB);
    // Only four points are kept, but the impulse below sums them all: six points give a
    // contactCount of 4 and the impulse of six.
    if (p.contactCount < 4) {
        const size_t k = static_cast<size_t>(p.contactCount++);
        p.points[k] = bt::V(pt->getPositionWorldOnB());
        p.normals[k] = towardA;
        p.separations[k] = pt->getDistance();
    }
    p.impulse += towardA * pt->getAppliedImpulse();
}

void ContactTracker::Scan(FilteringDispatcher& d, const CollisionFilter& filter) {
    scratch_.clear();
    // Two colliders without bodies are dropped even if one is a trigger. Solid pairs also need a
    // non-kinematic body on one side, so two kinematic bodies are reported only through a trigger.
    auto wanted = [&](const ColliderState& c0, const ColliderState& c1, bool trigger) {
        if (!c0.owner && !c1.owner) return false;  // static-static: never reported
        if (!trigger && !isDynamic(c0) && !isDynamic(c1)) return false;
        return filter.Allows(c0, c1);  // also drops points left from before an ignore
    };
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // One manifold can cover several colliders of a compound body, so the owners are
            // looked up for each point, not once per manifold.
            ColliderState* c0 = BulletWorld::ColliderOf(o0, pt.m_index0);
            ColliderState* c1 = BulletWorld::ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            const bool trigger = isSensor(*c0) || isSensor(*c1);
            if (trigger && pt.getDistance() >= 0) continue;  // triggers need a real overlap
            if (wanted(*c0, *c1, trigger)) Add(c0, c1, &pt);
        }
    }
    for (auto& [c0, c1] : d.sensorHits())
        if (wanted(*c0, *c1, true)) Add(c0, c1, nullptr);
    d.sensorHits().clear();  // they point at colliders that may go before the next step
    // Sorting puts entries of the same pair side by side for the merge below, and gives Dispatch
    // the key order its comparison relies on.
    std::sort(scratch_.begin(), scratch_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current_.clear();
    for (Pair& p : scratch_) {
        if (current_.empty() || current_.back().key != p.key) {
            current_.push_back(p);
            continue;
        }
        Pair& q = current_.back();
        // Points fill up to four: an entry with 3 takes only the first of another's 2. The impulse
        // is added in full.
        for (int k = 0; k < p.contactCount && q.contactCount < 4; ++k) {
            const size_t to = static_cast<size_t>(q.contactCount++), from = static_cast<size_t>(k);
            q.points[to] = p.points[from];
            q.normals[to] = p.normals[from];
            q.separations[to] = p.separations[from];
        }
        q.impulse += p.impulse;
    }
}

void ContactTracker::Dispatch() {
    enters_.clear();
    stays_.clear();
    exits_.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists at once. With current keys 2 and 5 and previous keys 2 and 3, pair 2
    // stays, 3 exits and 5 enters.
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && current_[i].key < previous_[j].key)) {
            enters_.push_back(i++);
        } else if (i == current_.size() || previous_[j].key < current_[i].key) {
            exits_.push_back(j++);
        } else {
            if (current_[i].trigger == previous_[j].trigger) {
                stays_.push_back(i);
            } else {  // a collider became a trigger (or stopped being one) while touching
                // The exit uses the old entry and the new one the enter, so each goes out as the
                // kind it was. Enters are delivered first: a solid that becomes a trigger gives
                // OnTriggerEnter before OnCollisionExit.
                exits_.push_back(j);
                enters_.push_back(i);
            }
            ++i;
            ++j;
        }
    }
    // While this is set, DropScene only raises aborted_ and leaves the lists alone, since the
    // loops below are still reading them.
    dispatching_ = true;
    aborted_ = false;
    for (size_t k = 0; k < enters_.size() && !aborted_; ++k) Deliver(current_[enters_[k]], Event::Enter);
    for (size_t k = 0; k < stays_.size() && !aborted_; ++k) Deliver(current_[stays_[k]], Event::Stay);
    // Exits index previous_, so they must go out before the swap.
    for (size_t k = 0; k < exits_.size() && !aborted_; ++k) Deliver(previous_[exits_[k]], Event::Exit);
    dispatching_ = false;
    // After an abort all pairs are forgotten, and the undelivered events are not made up for
    // later.
    if (aborted_) {
        Clear();
        return;
    }
    std::swap(previous_, current_);
    current_.clear();
    // Snapshots taken before this dispatch have served; those taken during it serve the next.
    snapshots_.erase(
        std::remove_if(snapshots_.begin(), snapshots_.end(), [this](const Snapshot& s) { return s.epoch <= epoch_; }),
        snapshots_.end());
    ++epoch_;
    standIns_.reset();
}

void ContactTracker::Deliver(const Pair& p, Event ev) {
    // Looked up at delivery, because an earlier callback may have destroyed a collider since the
    // scan. A pair with a side that is neither alive nor in a snapshot is skipped.
    Collider* a = Resolve(p.a, p.seqA);
    Collider* b = Resolve(p.b, p.seqB);
    if (!a || !b) return;
    Side(*a, p.bodyA, *b, p, true, ev);
    if (aborted_) return;
    Side(*b, p.bodyB, *a, p, false, ev);
}

void ContactTracker::Side(Collider& self, const Ref<Rigidbody>& body, Collider& other, const Pair& p, bool isA,
                          Event ev) {
    GameObject& own = self.gameObject();
    Rigidbody* rb = body.get();
    // Stays null when the body is on the collider's own object, so that object's components are
    // not called twice.
    GameObject* bodyObject = rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr;
    if (p.trigger) {
        auto call = [&](Component& c) {
            switch (ev) {
                case Event::Enter: c.OnTriggerEnter(other); break;
                case Event::Stay: c.OnTriggerStay(other); break;
                case Event::Exit: c.OnTriggerExit(other); break;
            }
        };
        SendTo(own, call);
        if (bodyObject && !aborted_) SendTo(*bodyObject, call);
        return;
    }
    Collision col;
    col.collider = &other;
    col.rigidbody = isA ? p.bodyB.get() : p.bodyA.get();
    col.gameObject = &other.gameObject();
    col.transform = &other.transform();
    col.thisCollider = &self;
    // Stored as b minus a, which is other minus this for side a; side b needs the sign turned. If
    // a rests and b falls at -3, a reads -3 and b reads +3.
    col.relativeVelocity = isA ? p.relVelocity : -p.relVelocity;
    // An exit carries no contacts and no impulse; its relative velocity is from the last step in
    // which the pair touched.
    if (ev != Event::Exit) {
        col.impulse = isA ? p.impulse : -p.impulse;
        col.contactCount = p.contactCount;
        for (size_t k = 0; k < static_cast<size_t>(p.contactCount); ++k) {
            ContactPoint& cp = col.contacts[k];
            cp.point = p.points[k];
            cp.normal = isA ? p.normals[k] : -p.normals[k];
            cp.separation = p.separations[k];
            cp.thisCollider = &self;
            cp.otherCollider = &other;
        }
    }
    auto call = [&](Component& c) {
        switch (ev) {
            case Event::Enter: c.OnCollisionEnter(col); break;
            case Event::Stay: c.OnCollisionStay(col); break;
            case Event::Exit: c.OnCollisionExit(col); break;
        }
    };
    SendTo(own, call);
    if (bodyObject && !aborted_) SendTo(*bodyObject, call);
}

template <class Fn>
void ContactTracker::SendTo(GameObject& go, Fn&& call) {
    // Callbacks may add components, deactivate or destroy things: look everything up again
    // after each one.
    const Ref<GameObject> ref(&go);
    // Goes by index and reads the size afresh each time, as a callback can grow the list and move
    // its storage. Components added meanwhile are reached as well.
    for (size_t i = 0;; ++i) {
        GameObject* g = ref.get();
        if (!g || aborted_) return;
        const auto& comps = g->components();
        if (i >= comps.size()) return;
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        // A standard exception from one component is logged here, so the remaining components and
        // pairs still get their calls.
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::Error("exception in " + c->typeName() + " physics callback on \"" + c->name() + "\": " + e.what());
        }
    }
}

Collider* ContactTracker::Resolve(const Ref<Collider>& ref, uint32_t seq) {
    if (Collider* c = ref.get()) return c;
    for (Snapshot& s : snapshots_) {
        if (s.seq != seq) continue;
        if (!standIns_) standIns_ = std::make_unique<Scene>("physics stand-ins");
        GameObject* go = standIns_->CreateObject(s.name);
        go->tag = s.tag;
        go->SetLayer(s.layer);
        auto* c = go->AddComponent<StandInCollider>();
        c->SetIsTrigger(s.isTrigger);
        return c;
    }
    return nullptr;
}

bool ContactTracker::Involves(const std::vector<Pair>& pairs, uint32_t seq) const {
    for (const Pair& p : pairs)
        if (p.seqA == seq || p.seqB == seq) return true;
    return false;
}

void ContactTracker::ColliderRemoved(const Collider& c) {
    const uint32_t seq = c.creationSeq();
    // A snapshot is needed only if an exit may still follow. During a dispatch that includes pairs
    // in current_, which become previous_ at its end.
    if (!Involves(previous_, seq) && !(dispatching_ && Involves(current_, seq))) return;
    for (const Snapshot& s : snapshots_)
        if (s.seq == seq) return;
    Snapshot s;
    s.seq = seq;
    s.name = c.gameObject().name;
    s.tag = c.gameObject().tag;
    s.layer = c.gameObject().layer();
    s.isTrigger = c.isTrigger();
    // The stamp sets how long the snapshot lasts. With epoch_ at 5, one taken between dispatches
    // gets 5 and is erased at the end of the next dispatch. One taken inside a callback gets 6,
    // outlives that cleanup and serves the dispatch after it.
    s.epoch = dispatching_ ? epoch_ + 1 : epoch_;
    snapshots_.push_back(std::move(s));
}

void ContactTracker::DropScene(const Scene& scene) {
    if (dispatching_) {  // the scene was replaced from inside a callback
        aborted_ = true;
        return;
    }
    auto touches = [&](const Pair& p) {
        const Collider* a = p.a.get();
        const Collider* b = p.b.get();
        // A pair with a collider already gone is dropped too, since its scene can no longer be
        // asked. Dropped pairs get no exit.
        return !a || !b || a->gameObject().scene() == &scene || b->gameObject().scene() == &scene;
    };
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(), touches), previous_.end());
}

// Forgets everything without sending exits; pairs still touching at the next scan enter anew.
void ContactTracker::Clear() {
    scratch_.clear();
    current_.clear();
    previous_.clear();
    snapshots_.clear();
    standIns_.reset();
}

}  // namespace st
