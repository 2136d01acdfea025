#include "race/Firstcarpositionscript.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(Firstcarpositionscript) {
    t.Field("collidersecond", &Firstcarpositionscript::collidersecond);
    t.Field("allones", &Firstcarpositionscript::allones);
    t.Field("alltwos", &Firstcarpositionscript::alltwos);
}

void Firstcarpositionscript::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(collidersecond, true);
    CarManager* cm = CarManager::instance.get();
    const int i = cm ? cm->currentCar - 1 : -1;
    // A car number outside the badge lists shows no badge.
    if (i >= 0 && i < static_cast<int>(allones.size()) && i < static_cast<int>(alltwos.size())) {
        SetActive(allones[static_cast<size_t>(i)], true);
        SetActive(alltwos[static_cast<size_t>(i)], false);
    }
    gameObject().SetActive(false);
}

}  // namespace st
