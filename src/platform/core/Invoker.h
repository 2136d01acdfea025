#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace st {

class Component;
struct MethodInfo;

// Timed invocations of registered methods by name, in scaled time. Due calls run in order of
// due time, then of scheduling. They keep running while the object is inactive; a destroyed
// component's calls are dropped.
class Invoker {
public:
    void Schedule(Component& c, const MethodInfo* method, int64_t dueUs, int64_t repeatUs);
    void Cancel(const Component& c, std::string_view name);  // every pending one of that name
    void CancelAll(const Component& c);
    bool IsPending(const Component& c, std::string_view name) const;
    bool IsPending(const Component& c) const;
    // Runs every call due at `nowUs` that was scheduled before this pass began.
    void RunDue(int64_t nowUs);
    void Clear();
    size_t pending() const { return live_; }

private:
    struct Entry {
        int64_t due;
        uint64_t seq;
        ObjectId target;
        const MethodInfo* method;
        int64_t repeat;
        bool cancelled;
    };
    struct Later {
        bool operator()(uint32_t a, uint32_t b) const;
        const std::vector<Entry>* entries;
    };
    uint32_t Alloc(const Entry& e);
    void PushHeap(uint32_t slot);
    uint32_t PopHeap();

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> heap_;  // min-heap of entry slots by (due, seq)
    uint64_t nextSeq_ = 1;
    size_t live_ = 0;
};

}  // namespace st
