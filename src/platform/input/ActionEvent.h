#pragma once
#include <functional>
#include <vector>

#include "platform/input/ActionCallbackContext.h"

namespace st {

// An action's event (started, performed or canceled): handlers added and removed by the id
// Add returns. Handlers may add or remove handlers while it fires; removed ones are skipped.
class ActionEvent {
public:
    using Handler = std::function<void(const ActionCallbackContext&)>;
    int Add(Handler h);
    void Remove(int id);
    void Invoke(const ActionCallbackContext& ctx);
    size_t count() const;

private:
    struct Entry {
        int id;
        Handler fn;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int firing_ = 0;
    bool removed_ = false;
};

}  // namespace st
