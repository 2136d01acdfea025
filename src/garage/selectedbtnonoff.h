#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The highlight of the corner buttons of the flag screen: 0 no corner, 1 front right,
// 2 front left, 3 back right, 4 back left.
class selectedbtnonoff : public Component {
public:
    std::vector<Ref<GameObject>> selectedbtns;

    bool wantsFrameCalls() const override { return false; }

    void noflagsselected() { Highlight(0); }
    void FrontRightselected() { Highlight(1); }
    void FrontLeftselected() { Highlight(2); }
    void BackRightselected() { Highlight(3); }
    void BackLeftselected() { Highlight(4); }

private:
    void Highlight(int button);
};

}  // namespace st
