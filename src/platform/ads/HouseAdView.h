#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// One house ad on the screen. Full-screen ones run on unscaled time, so they play on while the
// game is paused: an interstitial offers its close button after 2 s; a rewarded video counts
// down 5 s, pays and closes.
class HouseAdView : public Component {
public:
    static constexpr int64_t kCloseButtonAfterUs = 2'000'000;
    static constexpr int64_t kRewardedLengthUs = 5'000'000;

    std::string kind;     // "banner", "rectangle", "interstitial" or "rewarded"
    std::string unitId;
    int adId = 0;
    bool closable = false;  // interstitial: the close button is up
    int secondsLeft = 0;    // rewarded: what the countdown shows

    void Awake() override;
    void Update() override;
    // The close button of an interstitial; nothing before it is up.
    void Close();

    // Set by the presenter.
    Ref<GameObject> closeButton;
    Ref<GameObject> countdown;
    std::function<void()> onEarned;
    std::function<void()> onClosed;
    std::function<void(int)> onCountdown;  // the label shows the seconds left
    // Takes the ad down without calling back (its ad object is gone).
    void Dismiss();

private:
    void Finish();
    int64_t shownAtUs_ = -1;
};

}  // namespace st
