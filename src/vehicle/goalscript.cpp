/*
 * Rewards each entry into a collider tagged goal with two animations, the pickup effects and a
 * coin credit. Both animations start together but are hidden by separate delayed calls, so their
 * lengths can differ.
 */
#include "vehicle/goalscript.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicle/PickupRewards.h"

namespace st {

ST_COMPONENT(goalscript) {
    t.Field("goalanimation", &goalscript::goalanimation);
    t.Field("fivepointsaddanimaion", &goalscript::fivepointsaddanimaion);
    // These names must match the strings passed to Invoke in OnTriggerEnter.
    t.Method("goalanimationoff", &goalscript::goalanimationoff);
    t.Method("plusfiveanimayionoff", &goalscript::plusfiveanimayionoff);
}

void goalscript::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("goal")) return;
    SetActive(goalanimation, true);
    Invoke("goalanimationoff", kGoalSeconds);
    SetActive(fivepointsaddanimaion, true);
    Invoke("plusfiveanimayionoff", kPlusFiveSeconds);
    PickupRewards::Flourish();
    PickupRewards::CreditCoins(kCoins, gameObject());
}

void goalscript::goalanimationoff() { SetActive(goalanimation, false); }
void goalscript::plusfiveanimayionoff() { SetActive(fivepointsaddanimaion, false); }

}  // namespace st
