#pragma once
#include "platform/core/Component.h"

namespace st {

// Switches its own object off 10 s after it first shows.
class script : public Component {
public:
    void Start() override;
    void offthis();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
