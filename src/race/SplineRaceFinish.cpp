#include "race/SplineRaceFinish.h"

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "race/CarUserControl.h"

namespace st {

ST_COMPONENT(SplineRaceFinish) {
    t.Field("manager", &SplineRaceFinish::manager);
    t.Field("ResultPanel", &SplineRaceFinish::ResultPanel);
}

void SplineRaceFinish::OnTriggerEnter(Collider& other) {
    // Every collider of the car reports; the first completes the level.
    if (finished_ || !other.CompareTag("Player")) return;
    GameManager* gm = manager.get();
    if (!gm) {
        Log::Error("SplineRaceFinish on \"" + gameObject().path() + "\": no GameManager set");
        return;
    }
    finished_ = true;
    gm->LevelComplete();
    if (CarController* car = gm->Car.get()) {
        // The touch controls stop, and the car brakes to a halt past the line.
        if (CarUserControl* control = car->gameObject().GetComponent<CarUserControl>()) control->SetEnabled(false);
        car->Move(0, 0, 0, true);
    }
    SetActive(ResultPanel, true);
}

}  // namespace st
