/*
 * Holds the shared hooks and maps reward ids 1 to 3 onto them; other ids, such as the 0 AdsManager
 * starts with, give null, so callers must check first.
 */
#include "services/RewardHooks.h"

namespace st {

RewardHook RewardHooks::skipLevel;
RewardHook RewardHooks::get3TimesClearReward;
RewardHook RewardHooks::reviveWithVideoAd;

const RewardHook* RewardHooks::ForRewardId(int rewardId) {
    switch (rewardId) {
        case 1: return &skipLevel;
        case 2: return &get3TimesClearReward;
        case 3: return &reviveWithVideoAd;
        default: return nullptr;
    }
}

void RewardHooks::UnbindAll() {
    skipLevel.Unbind();
    get3TimesClearReward.Unbind();
    reviveWithVideoAd.Unbind();
}

}  // namespace st
