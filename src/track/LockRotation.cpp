/*
 * Records the world rotation in Awake, replacing any loaded value, and writes it back in every
 * LateUpdate.
 */
#include "track/LockRotation.h"

#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(LockRotation) { t.Field("rotation", &LockRotation::rotation); }

void LockRotation::Awake() { rotation = transform().rotation(); }

void LockRotation::LateUpdate() { transform().SetRotation(rotation); }

}  // namespace st
