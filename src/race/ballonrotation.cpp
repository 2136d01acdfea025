/*
 * Turns its object by elapsed time, not per frame: speed 0.7 gives 63 degrees a second.
 */
#include "race/ballonrotation.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(ballonrotation) { t.Field("speed", &ballonrotation::speed); }

void ballonrotation::Update() { transform().Rotate(Vec3(0, 0, speed * 90 * Time::deltaTime())); }

}  // namespace st
