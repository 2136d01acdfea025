#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace st {

class Component;
struct Clock;

// Owns the suspended routines of a Runtime and resumes them when their waits are over.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component& owner, Routine routine, const Clock& clock);
    void Stop(RoutineHandle h);
    void StopAll(const Component& owner);
    // Resumes the routines whose time or frame waits are over (fixed waits: ResumeFixed).
    void ResumeDue(const Clock& clock);
    void ResumeFixed(const Clock& clock);
    void Clear();
    size_t count() const;

private:
    struct Entry {
        uint64_t id;
        ObjectId owner;
        Routine::Handle handle;
        bool stopped;
    };
    // Runs the routine until its next wait; returns false when it finished.
    bool Advance(Entry& e, const Clock& clock);
    void ArmWait(Entry& e, const Clock& clock);
    void Sweep();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    bool resuming_ = false;
};

}  // namespace st
