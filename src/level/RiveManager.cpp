#include "level/RiveManager.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "services/AdsManager.h"

namespace st {

Ref<RiveManager> RiveManager::instance;

ST_COMPONENT(RiveManager) {
    t.Field("totalSec", &RiveManager::totalSec);
    t.Field("waitText", &RiveManager::waitText);
    t.Field("FillAmount", &RiveManager::FillAmount);
    t.Field("RevivePrompt", &RiveManager::RevivePrompt);
    t.Field("currenttime", &RiveManager::currenttime);
    t.Field("once", &RiveManager::once);
    t.Method("Decline", &RiveManager::Decline);
}

void RiveManager::Awake() { instance = this; }

void RiveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {
// The ad manager's cover is up from a rewarded-video request until the video closes. The game
// runs on underneath, so without a hold the countdown would run out while the player watches
// the video that pays for the revive.
bool RewardedVideoUnderway() {
    AdsManager* a = AdsManager::Instance.get();
    GameObject* cover = a ? a->coverForInterstitial.get() : nullptr;
    return cover && cover->activeInHierarchy();
}
}  // namespace

// The prompt is shown again for a second offer; that offer gets its full time too.
void RiveManager::OnEnable() {
    currenttime = static_cast<float>(totalSec);
    once = false;
}

void RiveManager::Decline() {
    if (!once) currenttime = 0;
}

void RiveManager::Update() {
    if (RewardedVideoUnderway()) return;
    if (currenttime > 0) {
        currenttime -= Time::deltaTime();
        if (Image* ring = FillAmount.get()) ring->SetFillAmount(totalSec > 0 ? currenttime / totalSec : 0.0f);
        if (Text* t = waitText.get()) t->text = std::to_string(static_cast<int>(std::trunc(currenttime)));
        return;
    }
    if (once) return;
    once = true;
    if (LevelManager* lm = LevelManager::instance.get())
        lm->CancelledRevive();
    else
        Log::Warning("RiveManager on \"" + gameObject().path() + "\": no LevelManager to fail the level in");
    if (GameObject* p = RevivePrompt.get()) p->SetActive(false);
}

}  // namespace st
