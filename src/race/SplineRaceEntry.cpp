/*
 * Loads the spline race scene when Open is called; nothing here runs by itself.
 */
#include "race/SplineRaceEntry.h"

#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "shell/SceneId.h"

namespace st {

ST_COMPONENT(SplineRaceEntry) { t.Method("Open", &SplineRaceEntry::Open); }

void SplineRaceEntry::Open() { SceneManager::LoadScene(+SceneId::SplineRace); }

}  // namespace st
