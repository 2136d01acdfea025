/*
 * Switches the first child for whichever collider enters, with no tag test; without a child it
 * does nothing.
 */
#include "track/SetObject.h"

#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(SetObject) { t.Field("ActiveState", &SetObject::ActiveState); }

void SetObject::OnTriggerEnter(Collider&) {
    if (Transform* child = transform().GetChild(0)) child->gameObject().SetActive(ActiveState);
}

}  // namespace st
