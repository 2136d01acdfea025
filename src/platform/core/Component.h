#pragma once
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace st {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

// A piece of behaviour or data on a GameObject. Per-frame calls reach only components whose
// object is active in the hierarchy (and which are enabled, for those with an enabled switch).
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    const TypeInfo* type() const { return type_; }
    std::string typeName() const;

    // Enabled switch; Transform has none and is always enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle (see the frame order in Runtime.h).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // Physics callbacks (raised by the physics layer after each step).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Timed invocations of registered methods by name, in scaled time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Routines (C++20 coroutines). They stop when the object is deactivated or this is destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Component types that want no per-frame calls at all say so to skip the dispatch lists.
    virtual bool wantsFrameCalls() const { return true; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool effectiveOn_ = false;  // OnEnable sent and OnDisable not yet
    bool destroying_ = false;
    bool inStartQueue_ = false;
    bool registered_ = false;
    uint64_t seq_ = 0;          // creation order, for stable dispatch order
    int executionOrder_ = 0;
};

}  // namespace st
