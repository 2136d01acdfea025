/*
 * Spins its object at the same speed at any frame rate, by scaling each turn by frame time.
 */
#include "track/BasicRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(BasicRotate) {}

void BasicRotate::Update() { transform().Rotate(transform().right() * (60.0f * Time::deltaTime()), true); }

}  // namespace st
