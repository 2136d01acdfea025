/*
 * Runs the timed steps between a cleared level and its result panel. LevelManager's finish
 * timeline calls PlayLevelClearAnimation through the static instance, and each step schedules the
 * next with Invoke, using the names registered below. Counted from that call, the panel slides in
 * after 5.5 seconds and the decline button follows at 8.5.
 */
#include "level/AnimationsManager.h"

#include "level/LevelManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "services/AdsManager.h"

namespace st {

Ref<AnimationsManager> AnimationsManager::instance;

ST_COMPONENT(AnimationsManager) {
    t.Field("levelClearPanel", &AnimationsManager::levelClearPanel);
    t.Field("levelClearContent", &AnimationsManager::levelClearContent);
    t.Field("newaddeduianimation", &AnimationsManager::newaddeduianimation);
    t.Field("NoThanks", &AnimationsManager::NoThanks);
    t.Field("zeroVector", &AnimationsManager::zeroVector);
    t.Field("checkpanel", &AnimationsManager::checkpanel);
    t.Method("PlayLevelClearAnimation", &AnimationsManager::PlayLevelClearAnimation);
    t.Method("AnimationStarting", &AnimationsManager::AnimationStarting);
    t.Method("NoThanksAlert", &AnimationsManager::NoThanksAlert);
}

void AnimationsManager::Awake() { instance = this; }

void AnimationsManager::OnDestroy() {
    // Another manager may already have taken the pointer, and clearing it regardless would drop
    // that one.
    if (instance == this) instance = nullptr;
}

void AnimationsManager::PlayLevelClearAnimation() {
    SetActive(newaddeduianimation, true);
    Invoke("AnimationStarting", 5.5f);
}

void AnimationsManager::AnimationStarting() {
    // A repeat within the three seconds before NoThanksAlert ends here, so the ads are not asked
    // for twice.
    if (!checkpanel) return;
    SetActive(newaddeduianimation, false);
    if (LevelManager* lm = LevelManager::instance.get()) SetActive(lm->LevelClearPanel, true);
    const Vec2 to(zeroVector.x, zeroVector.y);
    if (RectTransform* r = levelClearPanel.get()) Tweens::AnchorPos(*r, to, 0.5f);
    if (RectTransform* r = levelClearContent.get()) Tweens::AnchorPos(*r, to, 0.5f);
    Invoke("NoThanksAlert", 3);
    if (AdsManager* a = AdsManager::Instance.get()) {
        a->ShowInterstitialAd();
        a->ShowRectBannerAd();
        checkpanel = false;
    }
}

void AnimationsManager::NoThanksAlert() {
    SetActive(NoThanks, true);
    checkpanel = true;
}

}  // namespace st
