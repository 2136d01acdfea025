#include "level/RiveManager.h"

#include <cmath>

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

Ref<RiveManager> RiveManager::instance;

ST_COMPONENT(RiveManager) {
    t.field("totalSec", &RiveManager::totalSec);
    t.field("waitText", &RiveManager::waitText);
    t.field("FillAmount", &RiveManager::FillAmount);
    t.field("RevivePrompt", &RiveManager::RevivePrompt);
    t.field("currenttime", &RiveManager::currenttime);
    t.field("once", &RiveManager::once);
}

void RiveManager::Awake() { instance = this; }

void RiveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The prompt is shown again for a second offer; that offer gets its full time too.
void RiveManager::OnEnable() {
    currenttime = static_cast<float>(totalSec);
    once = false;
}

void RiveManager::Update() {
    if (currenttime > 0) {
        currenttime -= Time::deltaTime();
        if (Image* ring = FillAmount.get()) ring->setFillAmount(totalSec > 0 ? currenttime / totalSec : 0.0f);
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
