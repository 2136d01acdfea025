#include "race/startracescript.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace st {

ST_COMPONENT(startracescript) {}

void startracescript::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) {
        // nothing happens at this line
    }
}

}  // namespace st
