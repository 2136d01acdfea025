#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace st {

// Holds where the car comes back after a crash: the revive point of the checkpoint passed
// last, or none before the first one. The level controller decides whether a failure revives.
class CheckPointManager : public Component {
public:
    static Ref<CheckPointManager> instance;

    Ref<Transform> revivePosition;

    void Awake() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    // The revive prompt's video button: asks the ad manager for a rewarded video.
    void ReviveWithAd();
    // Puts the car back at the revive point (a free respawn, or the paid revive).
    void _ReviveWithVideoAd();
};

}  // namespace st
