#include "track/CheckPointManager.h"

#include "platform/data/TypeRegistry.h"

namespace st {

Ref<CheckPointManager> CheckPointManager::instance;

ST_COMPONENT(CheckPointManager) {
    t.field("revivePosition", &CheckPointManager::revivePosition);
    t.method("ReviveWithAd", &CheckPointManager::ReviveWithAd);
    t.method("_ReviveWithVideoAd", &CheckPointManager::_ReviveWithVideoAd);
}

void CheckPointManager::Awake() { instance = this; }

void CheckPointManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// Filled in with the level-outcome steps.
void CheckPointManager::ReviveWithAd() {}
void CheckPointManager::_ReviveWithVideoAd() {}

}  // namespace st
