/*
 * Hides the daily reward panel when ClaimDone runs, reaching it through DailyRewardManager's
 * instance.
 */
#include "rewards/ClaimSessionReward.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "rewards/DailyRewardManager.h"

namespace st {

Ref<ClaimSessionReward> ClaimSessionReward::instance;

ST_COMPONENT(ClaimSessionReward) { t.Method("ClaimDone", &ClaimSessionReward::ClaimDone); }

void ClaimSessionReward::Awake() { instance = this; }

void ClaimSessionReward::OnDestroy() {
    // Only the current holder clears the pointer, so a successor that has already woken stays
    // registered.
    if (instance == this) instance = nullptr;
}

void ClaimSessionReward::ClaimDone() {
    if (DailyRewardManager* d = DailyRewardManager::instance.get()) SetActive(d->DailyRewardPanel, false);
}

}  // namespace st
