/*
 * Awards a car when the player enters the trigger, then freezes the game behind a panel until a
 * button handler answers. The saved OnceCollided flag spans the whole exchange: a set flag makes
 * OnTriggerEnter return early, and oncecollidedfun clears it. Both button paths set the time scale
 * back to 1 and swap the panel for the gameplay UI.
 */
#include "race/carprize.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "shell/SceneId.h"

namespace st {

ST_COMPONENT(carprize) {
    t.Field("carvalue", &carprize::carvalue);
    t.Field("newcarpannel", &carprize::newcarpannel);
    t.Field("carimageyellow", &carprize::carimageyellow);
    t.Field("carimageblue", &carprize::carimageblue);
    t.Field("carimagesuv", &carprize::carimagesuv);
    t.Field("carimagevintage", &carprize::carimagevintage);
    t.Field("gameplayui", &carprize::gameplayui);
    t.Method("selectbtn", &carprize::selectbtn);
    t.Method("crossbtn", &carprize::crossbtn);
    t.Method("timdelay", &carprize::timdelay);
    t.Method("oncecollidedfun", &carprize::oncecollidedfun);
}

void carprize::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Without this check another collider of the same car would award the prize again.
    if (PrefStore::GetInt(keys::OnceCollided, 0) != 0) return;
    if (carvalue >= 1 && carvalue <= 4) {
        // carvalue counts from 1 and the table from 0: the SUV, 3, uses entry 2. The range check
        // above keeps the index within 0..3.
        const auto& k = keys::PrizeCars[static_cast<size_t>(carvalue - 1)];
        PrefStore::SetInt(k.unlocked, 1);
        PrefStore::SetInt(k.marker, 1);
        SetActive(newcarpannel, true);
        SetActive(carimageyellow, carvalue == 1);
        SetActive(carimageblue, carvalue == 2);
        SetActive(carimagesuv, carvalue == 3);
        if (carvalue == 4) SetActive(carimagevintage, true);  // 1..3 leave the vintage picture as it is
        SetActive(gameplayui, false);
        Time::SetTimeScale(0);
    }
    PrefStore::SetInt(keys::OnceCollided, 1);
}

void carprize::selectbtn() {
    timdelay();
    Invoke("oncecollidedfun", kGuardSeconds);
}

// Resumes the race in place; the guard stays set for kGuardSeconds more, so the car can drive
// clear of the trigger.
void carprize::crossbtn() {
    Time::SetTimeScale(1);
    SetActive(newcarpannel, false);
    SetActive(gameplayui, true);
    Invoke("oncecollidedfun", kGuardSeconds);
}

void carprize::timdelay() {
    // Undoes the pause before the scene change, so the menu is not entered with time stopped.
    Time::SetTimeScale(1);
    SetActive(newcarpannel, false);
    SetActive(gameplayui, true);
    SceneManager::LoadScene(static_cast<int>(SceneId::MainMenu));
}

void carprize::oncecollidedfun() { PrefStore::SetInt(keys::OnceCollided, 0); }

}  // namespace st
