#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace st {

// An object's identity: slot index plus generation. A handle to a destroyed object fails
// its validity test instead of dangling, because the slot's generation moves on.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
};

// Base of everything a Ref<T> may point at (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }

    // Resolves a handle; nullptr once the object is gone.
    static Object* Resolve(ObjectId id);
    // Resolves a handle that is about to be used: an empty or dead handle is a programming error.
    // Debug builds stop with the name of the object that died; release builds log it and
    // return null.
    static Object* ResolveForUse(ObjectId id);
    static size_t LiveCount();

protected:
    // What a dead handle's error message calls this object; set by the destructor of the
    // derived class, while its name is still at hand.
    void SetEpitaph(std::string description) const;

private:
    ObjectId id_;
};

}  // namespace st
