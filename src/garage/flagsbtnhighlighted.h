#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The highlight of the flag design buttons: one lit at a time.
class flagsbtnhighlighted : public Component {
public:
    std::vector<Ref<GameObject>> highlightedimages;  // one per design button (16)

    bool wantsFrameCalls() const override { return false; }

    void selectedflaghighlightedon(int a);
};

}  // namespace st
