#include "platform/app/ReplayPacer.h"

namespace st {

void ReplayPacer::Start(Clock::time_point t) {
    anchor_ = t;
    dueUs_ = 0;
}

ReplayPacer::Clock::time_point ReplayPacer::NextDue(int64_t frame, int64_t nominalUs, Clock::time_point now) {
    // A recorded length is the time from the frame before to this one, so frame 0's own length
    // is never waited for.
    const auto next = static_cast<size_t>(frame + 1);
    dueUs_ += next < frameUs_.size() ? frameUs_[next] : nominalUs;
    const Clock::time_point due = anchor_ + std::chrono::microseconds(dueUs_);
    if (now - due > kMaxLag) {
        anchor_ += now - due;
        return now;
    }
    return due;
}

}  // namespace st
