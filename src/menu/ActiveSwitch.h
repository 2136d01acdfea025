#pragma once
#include "platform/core/Component.h"

namespace st {

// Lets a button show or hide the object it sits on (scene bindings call registered methods,
// and activation is not one).
class ActiveSwitch : public Component {
public:
    void Show();
    void Hide();
    void SetShown(bool on);
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
