#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// Removes the stickers of the garage cars: the tail and both wings.
class stickerscustomization : public Component {
public:
    std::vector<Ref<GameObject>> tailstickers;
    std::vector<Ref<GameObject>> wingstickersleft;
    std::vector<Ref<GameObject>> wingstickersright;

    bool wantsFrameCalls() const override { return false; }

    void removetail();
    void removeleftwing();
    void removerightwing();
    void AlltailStickersOff();
    void AllleftwingStickersOff();
    void AllrightwingStickersOff();
};

}  // namespace st
