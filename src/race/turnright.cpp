#include "race/turnright.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(turnright) { t.Field("aicar", &turnright::aicar); }

void turnright::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(Vec3(0, 45, 0));
}

void turnright::OnTriggerExit(Collider& other) {
    if (other.CompareTag("aicar") && aicar) aicar->transform().Rotate(Vec3(0, 45, 0));
}

}  // namespace st
