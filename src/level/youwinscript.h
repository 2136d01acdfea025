#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The win screen's reveal: the strip at once, then road, cars, text and stars one by one.
class youwinscript : public Component {
public:
    Ref<GameObject> bigstrip, Bigstar, medstar1, medstar2, smallstar1, smallstar2, car1, car2, textwin, road;

    void Start() override;
    bool wantsFrameCalls() const override { return false; }

    void roadon();
    void carson();
    void texton();
    void mediumstarson();
    void bigstaron();
    void smallstarson();
};

}  // namespace st
