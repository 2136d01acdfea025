/*
 * Drives component lifecycles from the active state of their object. SetActive and Attach are the
 * entry points: Attach wakes a component at once on a live object, and otherwise leaves it for
 * RefreshActive, which recomputes the state, sends the callbacks and then recurses into the
 * children. Callbacks may change the very state being processed, so flags are set before each call
 * and tested again after it.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeRegistry.h"

namespace st {

// The transform does not pass through Attach, so its owner and type are filled in here.
GameObject::GameObject() : transform_(new Transform()) {
    transform_->owner_ = this;
    transform_->type_ = TypeRegistry::Find(typeid(Transform));
}

GameObject::~GameObject() {
    SetEpitaph("object \"" + name + "\"");
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
    transform_.reset();
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // typeid on the dereferenced pointer yields the dynamic type, so a component passed as its
    // base class is still looked up as what it is; the pointer must not be null.
    const std::type_index t = typeid(*raw);
    Attach(std::move(c), t);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::type_index type) {
    Component* raw = c.get();
    raw->owner_ = this;
    if (!raw->type_) raw->type_ = TypeRegistry::Find(type);
    raw->executionOrder_ = raw->type_ ? raw->type_->executionOrder : 0;
    components_.push_back(std::move(c));
    if (!activeInHierarchy_) return;
    Runtime* rt = Runtime::current();
    if (!rt) return;
    rt->Register(*raw);
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have switched the object or the component off, or already caused OnEnable through
    // SetEnabled, so the state is read afresh.
    if (activeInHierarchy_ && raw->enabled_ && !raw->effectiveOn_ && !raw->destroying_) {
        raw->effectiveOn_ = true;
        raw->OnEnable();
        if (!raw->started_) rt->QueueStart(*raw);
    }
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && scene_ && scene_->running() && !destroyed_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Runtime* rt = Runtime::current();
    if (now) {
        // Walks by index because a callback may add components and reallocate the vector, which
        // would invalidate iterators.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!activeInHierarchy_) return;  // a callback switched us off again
            if (c->destroying_) continue;
            if (rt) rt->Register(*c);
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
                if (!activeInHierarchy_) return;
            }
            if (c->enabled_ && !c->effectiveOn_) {
                c->effectiveOn_ = true;
                c->OnEnable();
                if (!c->started_ && rt) rt->QueueStart(*c);
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->effectiveOn_) {
                c->effectiveOn_ = false;
                c->OnDisable();
            }
            if (rt) rt->routines().StopAll(*c);
        }
    }
    const std::vector<Transform*> kids = transform_->children();  // callbacks may reparent
    for (Transform* ch : kids) {
        // If a callback flipped the state, the nested RefreshActive has taken over, and going on
        // would push an outdated value down.
        if (activeInHierarchy_ != now) return;
        if (ch->parent() == transform_.get()) ch->gameObject().RefreshActive(now);
    }
}

std::string GameObject::path() const {
    std::vector<std::string> parts;
    for (const Transform* t = transform_.get(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        // Counts earlier living siblings with the same name: of three called Wheel under Car, the
        // first is "Car/Wheel" and the third "Car/Wheel[2]".
        int idx = 0;
        if (const Transform* p = t->parent()) {
            for (Transform* s : p->children()) {
                if (s == t) break;
                if (s->gameObject().name == g.name && !s->gameObject().destroyed()) ++idx;
            }
        } else if (g.scene_) {
            for (GameObject* s : g.scene_->roots()) {
                if (s == &g) break;
                if (s->name == g.name && !s->destroyed()) ++idx;
            }
        }
        parts.push_back(idx ? g.name + "[" + std::to_string(idx) + "]" : g.name);
    }
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += *it;
    }
    return out;
}

}  // namespace st
