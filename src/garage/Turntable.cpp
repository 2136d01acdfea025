/*
 * Turns the object by degreesPerSecond times the frame's duration, so the default 18 gives a full
 * turn in 20 seconds at any frame rate.
 */
#include "garage/Turntable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(Turntable) { t.Field("degreesPerSecond", &Turntable::degreesPerSecond); }

void Turntable::Update() { transform().Rotate(Vec3(0, degreesPerSecond * Time::deltaTime(), 0)); }

}  // namespace st
