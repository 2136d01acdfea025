#pragma once
#include "services/RewardHook.h"

namespace st {

// The reward operations the ad manager pays into, by reward id. The gameplay managers bind
// them when they wake, e.g. in LevelManager::Awake:
//   RewardHooks::skipLevel.Bind(*this, &LevelManager::_SkipLevel);
// and unbind them in OnDestroy (a destroyed owner is skipped anyway).
struct RewardHooks {
    static RewardHook skipLevel;             // 1: LevelManager._SkipLevel
    static RewardHook get3TimesClearReward;  // 2: LevelManager._Get3TimesClearReward
    static RewardHook reviveWithVideoAd;     // 3: CheckPointManager._ReviveWithVideoAd

    // The hook of a reward id, or null for an id that pays nothing.
    static const RewardHook* ForRewardId(int rewardId);
    static void UnbindAll();
};

}  // namespace st
