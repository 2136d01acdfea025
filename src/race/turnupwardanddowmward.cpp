#include "race/turnupwardanddowmward.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(turnupwardanddowmward) { t.Field("aicar", &turnupwardanddowmward::aicar); }

void turnupwardanddowmward::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(Vec3(-25, 0, 0));
}

void turnupwardanddowmward::OnTriggerExit(Collider& other) {
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(Vec3(25, 0, 0));
}

}  // namespace st
