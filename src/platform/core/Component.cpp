/*
 * Implements the enabled switch, timed calls and routines that behaviours use. SetEnabled turns a
 * change of the switch into paired OnEnable and OnDisable calls, while timed calls and routines
 * are passed on to the current Runtime. Without a Runtime, timed calls are dropped and the pending
 * queries answer false. The accessors read through owner_, so they need a component already
 * attached to an object.
 */
#include "platform/core/Component.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeRegistry.h"

namespace st {
namespace {
// Zero and negative times become 0; 0.25 s gives 250000.
int64_t toUs(float s) { return s <= 0 ? 0 : static_cast<int64_t>(std::llround(static_cast<double>(s) * 1e6)); }
}  // namespace

Component::~Component() { SetEpitaph(typeName() + " on \"" + (owner_ ? owner_->name : std::string("?")) + "\""); }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }
std::string Component::typeName() const { return type_ ? type_->name : std::string("?"); }

// Already true inside OnEnable and already false inside OnDisable, since the flag changes before
// each callback.
bool Component::isActiveAndEnabled() const { return effectiveOn_; }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // While the object is inactive or this is not yet awake, only the flag changes; GameObject
    // reads it on activation and sends OnEnable then.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_ || destroying_) return;
    if (on && !effectiveOn_) {
        effectiveOn_ = true;
        OnEnable();
        if (!started_)
            if (Runtime* rt = Runtime::current()) rt->QueueStart(*this);
    } else if (!on && effectiveOn_) {
        effectiveOn_ = false;
        OnDisable();
    }
}

void Component::Invoke(std::string_view method, float delaySeconds) { InvokeRepeating(method, delaySeconds, 0); }

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
    if (!m || m->arg != ArgKind::None) {
        Log::Warning("Invoke: " + typeName() + " has no method \"" + std::string(method) +
                     "\" without arguments; ignored");
        return;
    }
    // A repeat of 0 means a single call, so a positive interval is raised to at least 1
    // microsecond: 1e-7 s would otherwise round to 0 and run once.
    rt->invoker().Schedule(*this, m, rt->clock().scaledUs + toUs(delaySeconds),
                           repeatSeconds > 0 ? std::max<int64_t>(1, toUs(repeatSeconds)) : 0);
}

void Component::CancelInvoke(std::string_view method) {
    if (Runtime* rt = Runtime::current()) rt->invoker().Cancel(*this, method);
}
void Component::CancelInvoke() {
    if (Runtime* rt = Runtime::current()) rt->invoker().CancelAll(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    Runtime* rt = Runtime::current();
    return rt && rt->invoker().IsPending(*this, method);
}
bool Component::IsInvoking() const {
    Runtime* rt = Runtime::current();
    return rt && rt->invoker().IsPending(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    Runtime* rt = Runtime::current();
    // Tests the object's active state but not enabled_, so a disabled component on an active
    // object can still start routines.
    if (!rt || !owner_ || !owner_->activeInHierarchy() || destroying_) {
        Log::Warning("StartCoroutine: " + typeName() + " on \"" + (owner_ ? owner_->name : "?") +
                     "\" is not active; routine not started");
        return {};
    }
    return rt->routines().Start(*this, std::move(routine), rt->clock());
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (Runtime* rt = Runtime::current()) rt->routines().Stop(handle);
}
void Component::StopAllCoroutines() {
    if (Runtime* rt = Runtime::current()) rt->routines().StopAll(*this);
}

}  // namespace st
