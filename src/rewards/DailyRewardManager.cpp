/*
 * Pays one step of a coin ladder at the first Start in a process and keeps the next step in
 * PrefStore. Awake hides the panel, Start pays through GivenReward and shows it, and Claim
 * switches on the claim animation. The static flag is shared by later instances, so their Start
 * leaves the panel hidden.
 */
#include "rewards/DailyRewardManager.h"

#include <string>

#include "menu/MainManager.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

Ref<DailyRewardManager> DailyRewardManager::instance;
bool DailyRewardManager::givenSessionReward = false;

ST_COMPONENT(DailyRewardManager) {
    t.Field("DailyRewardPanel", &DailyRewardManager::DailyRewardPanel);
    t.Field("DailyRewardsImages", &DailyRewardManager::DailyRewardsImages);
    t.Field("rewardIndex", &DailyRewardManager::rewardIndex);
    t.Field("ClaimAnimation", &DailyRewardManager::ClaimAnimation);
    t.Method("GivenReward", &DailyRewardManager::GivenReward);
    t.Method("Claim", &DailyRewardManager::Claim);
}

void DailyRewardManager::Awake() {
    instance = this;
    SetActive(DailyRewardPanel, false);
}

void DailyRewardManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DailyRewardManager::Start() {
    // Must come before GivenReward, which switches on the highlight of the step it pays.
    for (const auto& image : DailyRewardsImages) SetActive(image, false);
    if (!givenSessionReward) {
        givenSessionReward = true;
        GivenReward();
        SetActive(DailyRewardPanel, true);
    } else {
        SetActive(DailyRewardPanel, false);
    }
}

void DailyRewardManager::GivenReward() {
    const int stored = PrefStore::GetInt(keys::CurrentRewardIndex, keys::CurrentRewardIndexDefault);
    // A stored 6 means the ladder was finished. For example, 5 pays 2500 and saves 6; the next run
    // turns 6 into 1 and pays 500.
    rewardIndex = stored < 6 ? stored : 1;
    Log::Info("Give Reward Called Reward index: " + std::to_string(rewardIndex));
    const bool onLadder = rewardIndex >= 1 && rewardIndex <= static_cast<int>(Ladder.size());
    if (!onLadder) {
        // Never written by the game (the ladder only climbs from 1): pay nothing, highlight
        // nothing, and start the ladder again next run rather than stay stuck below it.
        PrefStore::SetInt(keys::CurrentRewardIndex, keys::CurrentRewardIndexDefault);
        return;
    }
    if (MainManager* m = MainManager::instance.get()) m->GiveCoins(Ladder[static_cast<size_t>(rewardIndex - 1)]);
    const size_t step = static_cast<size_t>(rewardIndex - 1);
    // The image list comes from data and may be shorter than the ladder, so it has its own bound.
    if (step < DailyRewardsImages.size()) SetActive(DailyRewardsImages[step], true);
    rewardIndex += 1;
    PrefStore::SetInt(keys::CurrentRewardIndex, rewardIndex);
}

void DailyRewardManager::Claim() { SetActive(ClaimAnimation, true); }

}  // namespace st
