/*
 * Sets both propeller objects from engenOn every frame, so a change of the flag shows at the next
 * Update.
 */
#include "track/Plane.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Plane) {
    t.Field("prop", &Plane::prop);
    t.Field("propBlured", &Plane::propBlured);
    t.Field("engenOn", &Plane::engenOn);
}

void Plane::Update() {
    SetActive(prop, !engenOn);
    SetActive(propBlured, engenOn);
    // A 0.02 s frame turns the blurred propeller 20 degrees.
    if (engenOn)
        if (GameObject* blur = propBlured.get())
            blur->transform().Rotate(Vec3(kSpinDegreesPerSecond * Time::deltaTime(), 0, 0));
}

}  // namespace st
