/*
 * Holds the coin credit and the pickup effects shared by the coin sources. The two functions are
 * independent: the effects skip a manager that is absent, whereas a credit without a LevelManager
 * is logged and lost.
 */
#include "vehicle/PickupRewards.h"

#include <string>

#include "audio_env/SoundManager.h"
#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace st::PickupRewards {

void CreditCoins(int n, const GameObject& source) {
    LevelManager* lm = LevelManager::instance.get();
    if (!lm) {
        Log::Error("\"" + source.path() + "\": no LevelManager in the scene; " + std::to_string(n) +
                   " coin(s) not counted");
        return;
    }
    for (int i = 0; i < n; ++i) {
        ++lm->coinsCollected;
        // The count rises even when the scene has no label to show it.
        if (Text* label = lm->coinsCollectedText.get()) label->text = std::to_string(lm->coinsCollected);
    }
}

void Flourish() {
    if (LevelManager* lm = LevelManager::instance.get())
        if (GameObject* particles = lm->coinsPickupParticle.get()) {
            particles->SetActive(false);
            particles->SetActive(true);
        }
    if (SoundManager* sm = SoundManager::instance.get()) sm->PlayCoinCollectingSound();
}

}  // namespace st::PickupRewards
