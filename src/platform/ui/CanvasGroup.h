#pragma once
#include "platform/core/Component.h"

namespace st {

class GameObject;

// Settings for a whole UI subtree: its alpha multiplies every graphic below it, and it can
// make every button below it non-interactable or let pointers pass through it.
//
// Scene fields: alpha (0..1, clamped), interactable, blocksRaycasts.
class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1

    // Over the enabled group (one per object) at `go` and at each of its parents.
    static float GroupAlpha(const GameObject& go);
    static bool GroupsInteractable(const GameObject& go);
    static bool GroupsBlockRaycasts(const GameObject& go);

    bool wantsFrameCalls() const override { return false; }

private:
    float alpha_ = 1;
};

}  // namespace st
