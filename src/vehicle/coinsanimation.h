#pragma once
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Prefab.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace st {

// Sits on the player's car and reacts to what the car drives into: a coin flashes the HUD coin
// animation, a nitro refill fills the gauge, and in the free stunt mode water rights the car
// twice and fails the level on the third dip.
class coinsanimation : public Component {
public:
    Ref<GameObject> uicoinsanimation;
    Ref<GameObject> canvas1;
    Ref<GameObject> canvas2;
    int a = 0;  // water resets used in this run
    Ref<VehicleController> carNoz;
    Ref<Image> NosFill;
    Prefab NosEffect;
    Ref<AudioSource> NosSound;

    // Also re-run 0.5 s after each coin, to hide the HUD animation again.
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;
    bool wantsFrameCalls() const override { return false; }

    static constexpr float kCoinFlashSeconds = 0.5f;
    static constexpr float kRefillReserve = 100;
    static constexpr float kRefillLinger = 2;  // the effect and the spent pickup go after this
    static constexpr int kForgivenDips = 2;

private:
    void Refill(GameObject& pickup);
    void Water();

    // Every collider of the car reports its own entries and exits. A pickup refills once, and
    // a dip is the car going from no collider in water to one.
    std::vector<Ref<GameObject>> refilledFrom_;
    int inWater_ = 0;  // (car collider, water volume) pairs overlapping now
};

}  // namespace st
