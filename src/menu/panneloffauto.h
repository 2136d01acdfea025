#pragma once
#include "platform/core/Component.h"

namespace st {

// Switches its own object off 4 s after it first shows.
class panneloffauto : public Component {
public:
    void Start() override;
    void objectoff();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
