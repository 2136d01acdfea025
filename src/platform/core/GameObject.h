/*
 * Defines the scene object that owns its transform and components, together with the typed lookups
 * over them. Lookups work on components_ in the order of attachment, match with dynamic_cast and
 * pass over components being destroyed; the hierarchy variants follow the transform's children or
 * parents. Active state is split into the object's own switch and a cached result that also
 * depends on its ancestors and scene.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

class Scene;

class GameObject final : public Object {
public:
    // Objects are created through a Scene (Scene::CreateObject) or Instantiate.
    ~GameObject() override;

    // Need not be unique among siblings; path() adds an index where names repeat.
    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);  // clamped to 0..31

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        // The constructor runs before Attach sets the owner, so it cannot use gameObject() or
        // transform(); that work belongs in Awake.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), typeid(T));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c);  // type taken from the object itself

    // T may be a base class or interface, in which case the first match attached wins; null when
    // there is none.
    template <class T>
    T* GetComponent() const {
        // The transform is held outside components_, so the loop below would not find it.
        if constexpr (std::is_same_v<T, Transform>) return transform_.get();
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        // An inactive object makes its whole subtree inactive, so the search can stop here without
        // visiting children.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        // For A with children B and D, where B has child C, the order is A, B, C, D.
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_->children())
            if (auto* t = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Starts with this object itself and climbs to the root, without regard to active state.
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = transform_.get(); t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Path from the scene root, e.g. "Canvas/PausePanel"; duplicate sibling names get "[n]".
    std::string path() const;

private:
    friend class Scene;
    friend class Runtime;
    friend class Component;
    friend class Transform;
    GameObject();
    void Attach(std::unique_ptr<Component> c, std::type_index type);
    void RefreshActive(bool parentActive);
    // Appends to one vector shared by the whole recursion, in the same depth-first order as
    // GetComponentInChildren.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        for (Transform* ch : transform_->children())
            ch->gameObject().CollectInChildren(out, includeInactive);
    }

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;  // everything but the transform
    // While this is null, RefreshActive keeps the object inactive.
    Scene* scene_ = nullptr;
    int layer_ = 0;
    // The object's own switch, kept even while an inactive parent overrides it.
    bool activeSelf_ = true;
    // Cached by RefreshActive: true needs an active parent (or none), activeSelf_, a running scene
    // and an object not destroyed.
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool woken_ = false;  // the object has been live in a running scene
};

// Switches a referenced object on or off; a reference the scene left empty does nothing.
inline void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace st
