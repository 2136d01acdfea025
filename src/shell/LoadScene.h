#pragma once
#include "platform/core/Component.h"

namespace st {

// A button helper that reloads the scene it is in.
class LoadScene : public Component {
public:
    void SceneLoad();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
