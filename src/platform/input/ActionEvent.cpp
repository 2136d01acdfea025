#include "platform/input/ActionEvent.h"

#include <algorithm>

namespace st {

int ActionEvent::Add(Handler h) {
    entries_.push_back({nextId_, std::move(h)});
    return nextId_++;
}

void ActionEvent::Remove(int id) {
    for (auto& e : entries_)
        if (e.id == id) {
            e.id = 0;
            removed_ = true;
        }
    if (firing_ == 0 && removed_) {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        removed_ = false;
    }
}

void ActionEvent::Invoke(const ActionCallbackContext& ctx) {
    ++firing_;
    // Only the handlers there when it began; ones added meanwhile wait for the next event.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].id == 0) continue;
        Handler fn = entries_[i].fn;  // the vector may grow under the call
        fn(ctx);
    }
    if (--firing_ == 0 && removed_) {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        removed_ = false;
    }
}

size_t ActionEvent::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
}

}  // namespace st
