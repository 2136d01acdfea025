#pragma once
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The login reward: the first main-menu visit of each run of the game pays the next step of a
// five-step ladder and shows the reward panel with that step highlighted.
class DailyRewardManager : public Component {
public:
    static Ref<DailyRewardManager> instance;
    // Set once this run has paid its reward; lives as long as the process, so returning to the
    // menu from a level neither pays nor shows the panel again.
    static bool givenSessionReward;
    static constexpr std::array<int, 5> Ladder{500, 1000, 1500, 2000, 2500};

    Ref<GameObject> DailyRewardPanel;
    std::vector<Ref<GameObject>> DailyRewardsImages;  // one highlight per step, in step order
    int rewardIndex = 0;
    Ref<GameObject> ClaimAnimation;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void GivenReward();
    void Claim();
};

}  // namespace st
