#pragma once
#include "platform/core/Object.h"

namespace st {

// A weak handle held across frames. Reads as null once the target is destroyed: test it (`if
// (ref)`, `get()`) where the target may be gone. Using it (`->`, `*`) while it is empty or dead is
// a checked error (see Object::ResolveForUse), never a dangling access.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return static_cast<T*>(Object::ResolveForUse(id_)); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_{};
};

}  // namespace st
