/*
 * Gives physics tests a running world, short helpers that build boxes, triggers and a ground, and
 * a record of physics callbacks as text. A test attaches a log to the objects it cares about,
 * advances the world, then filters or counts the lines gathered in the shared event list. Lines
 * stay in the order the callbacks arrived.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace st::test {

// Writes every physics callback it gets as "<object>.<Event>(<other object>)".
class ContactLog : public Component {
public:
    // Not owned. While it is null callbacks are dropped, and once set the list must outlive the
    // component's callbacks.
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", *c.collider); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }
    bool wantsFrameCalls() const override { return false; }

private:
    void Add(const char* ev, Collider& c) {
        if (out) out->push_back(gameObject().name + "." + ev + "(" + c.gameObject().name + ")");
    }
};

// A running world stepped one physics step per frame (50 frames a second).
class PhysicsTest : public TestWorld {
protected:
    // The base set-up comes first because the next line already uses the runtime.
    void SetUp() override {
        TestWorld::SetUp();
        rt->SetTargetFrameRate(50);
    }
    void Steps(int n) { rt->StepFrames(n); }

    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size, bool body, GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent);
        // Set after the object has its parent, and through the same call for roots and children.
        go->transform().SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (body) go->AddComponent<Rigidbody>();
        return go;
    }
    GameObject* Trigger(const std::string& name, Vec3 pos, Vec3 size) {
        GameObject* go = Box(name, pos, size, false);
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    }
    // The box is 1 m thick, so its centre lies half a metre below the requested top.
    GameObject* Ground(float top = 0) { return Box("Ground", Vec3(0, top - 0.5f, 0), Vec3(200, 1, 200), false); }
    ContactLog* Log(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->out = &events;
        return l;
    }
    // Events matching a prefix, in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line. A prefix
        // "Crate" therefore also picks up "Crate2", unless the dot is included.
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    size_t Count(const std::string& e) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), e));
    }
    // Destroys the component's object at once (end of a frame) so cases of a table start clean.
    void Destroy(Component* c) {
        // The step that completes the removal also moves the rest of the world on by one frame.
        rt->Destroy(&c->gameObject());
        Steps(1);
    }

    // The helpers here only append to or read this list, so lines from earlier steps stay in later
    // counts.
    std::vector<std::string> events;
};

}  // namespace st::test
