#include "race/turnleft.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(turnleft) { t.Field("aicar", &turnleft::aicar); }

void turnleft::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(Vec3(0, -45, 0));
}

void turnleft::OnTriggerExit(Collider& other) {
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(Vec3(0, -45, 0));
}

}  // namespace st
