/*
 * Keeps the latest revive point and moves the car to it. Checkpoints write the point through the
 * static instance, and _ReviveWithVideoAd reads it, called directly or through the reward hook.
 * That hook is bound in Awake and unbound in OnDestroy, so it does not outlive this component.
 */
#include "track/CheckPointManager.h"

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "services/AdsManager.h"
#include "services/RewardHooks.h"

namespace st {

Ref<CheckPointManager> CheckPointManager::instance;

ST_COMPONENT(CheckPointManager) {
    t.Field("revivePosition", &CheckPointManager::revivePosition);
    t.Method("ReviveWithAd", &CheckPointManager::ReviveWithAd);
    t.Method("_ReviveWithVideoAd", &CheckPointManager::_ReviveWithVideoAd);
}

void CheckPointManager::Awake() {
    instance = this;
    RewardHooks::reviveWithVideoAd.Bind(*this, &CheckPointManager::_ReviveWithVideoAd);
}

void CheckPointManager::OnDestroy() {
    // Cleared only while it still points here, so a manager destroyed after another one woke does
    // not wipe the newer reference.
    if (instance.get() == this) instance = nullptr;
    RewardHooks::reviveWithVideoAd.Unbind(this);
}

void CheckPointManager::ReviveWithAd() {
    if (AdsManager* a = AdsManager::Instance.get()) {
        a->ShowRewardedVideoAd();
        a->rewardId = 3;
    }
}

void CheckPointManager::_ReviveWithVideoAd() {
    Transform* point = revivePosition.get();
    // Before the first checkpoint there is no point, and the call ends with the prompt and the car
    // untouched.
    if (!point) return;
    Log::Info("_ReviveWithVideoAd Called");
    LevelManager* lm = LevelManager::instance.get();
    if (!lm) {
        Log::Warning("CheckPointManager on \"" + gameObject().path() + "\": no LevelManager to revive the car in");
        return;
    }
    if (GameObject* prompt = lm->RevivePrompt.get()) prompt->SetActive(false);
    Rigidbody* body = lm->PlayerBody();
    if (body) {
        // Through kinematic and back: the car comes back standing still.
        body->SetIsKinematic(true);
        body->SetIsKinematic(false);
    }
    // Takes the rotation as well, so the car faces the way the revive point does. Body and
    // transform are checked separately: without a body the car is still moved.
    if (Transform* car = lm->PlayerTransform.get()) car->SetPositionAndRotation(point->position(), point->rotation());
    if (body) body->SetIsKinematic(false);
    if (AdsManager* a = AdsManager::Instance.get()) a->HideRectBannerAd();
}

}  // namespace st
