#include "race/secondcarpositionscript.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicle/CarManager.h"

namespace st {

ST_COMPONENT(secondcarpositionscript) {
    t.Field("collidersecond", &secondcarpositionscript::collidersecond);
    t.Field("allones", &secondcarpositionscript::allones);
    t.Field("alltwos", &secondcarpositionscript::alltwos);
}

void secondcarpositionscript::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(collidersecond, true);
    CarManager* cm = CarManager::instance.get();
    const int i = cm ? cm->currentCar - 1 : -1;
    // A car number outside the badge lists shows no badge.
    if (i >= 0 && i < static_cast<int>(alltwos.size()) && i < static_cast<int>(allones.size())) {
        SetActive(alltwos[static_cast<size_t>(i)], true);
        SetActive(allones[static_cast<size_t>(i)], false);
    }
    gameObject().SetActive(false);
}

}  // namespace st
