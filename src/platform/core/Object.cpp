/*
 * Hands out identities from one process-wide slot table: the constructor claims a slot, the
 * destructor retires it, and Resolve checks an id against the slot's present generation. Freed
 * slots are reused, last freed first. The table has no lock, so creation, destruction and lookup
 * must not overlap across threads.
 */
#include "platform/core/Object.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Log.h"

namespace st {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t epitaphGeneration = 0;  // whose name `epitaph` is
    std::string epitaph;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays unused so a zero id never resolves
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // Retires every id given out for this occupant: after {5, 1} dies, slot 5 holds generation 2
    // and {5, 1} no longer resolves, even once the slot is reused. Zero is skipped on wrap-around
    // because it marks an empty handle.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

Object* Object::ResolveForUse(ObjectId id) {
    if (Object* o = Resolve(id)) return o;
    std::string msg;
    if (id.generation == 0) {
        msg = "Ref: used while empty";
    } else {
        const Table& t = table();
        const Slot* s = id.index < t.slots.size() ? &t.slots[id.index] : nullptr;
        // The epitaph outlives its object, so the generation must match or the message could name
        // another occupant of the slot.
        msg = s && s->epitaphGeneration == id.generation
                  ? "Ref: used after its object was destroyed: " + s->epitaph
                  : std::string("Ref: used after its object was destroyed");
    }
    Log::Error(msg);
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", msg.c_str());
    std::abort();
#endif
    return nullptr;
}

void Object::SetEpitaph(std::string description) const {
    Slot& s = table().slots[id_.index];
    s.epitaph = std::move(description);
    s.epitaphGeneration = id_.generation;
}

size_t Object::LiveCount() { return table().live; }

}  // namespace st
