/*
 * Swaps scene objects and pays out coins when the first Player collider enters. playerInside_
 * counts the colliders inside, so the bundle can pay again only after they have all left or it has
 * been disabled. The animation is hidden by a delayed call.
 */
#include "vehicle/carscollectioncolliderson.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "vehicle/PickupRewards.h"

namespace st {

ST_COMPONENT(carscollectioncolliderson) {
    t.Field("collideron", &carscollectioncolliderson::collideron);
    t.Field("collideroff", &carscollectioncolliderson::collideroff);
    t.Field("checointsoff", &carscollectioncolliderson::checointsoff);
    t.Field("tenpointsaddanimaion", &carscollectioncolliderson::tenpointsaddanimaion);
    // The name must match the string given to Invoke in OnTriggerEnter.
    t.Method("plustenanimayionoff", &carscollectioncolliderson::plustenanimayionoff);
}

void carscollectioncolliderson::OnTriggerEnter(Collider& other) {
    // The tag is tested first so that other objects are not counted. The first car collider sees 0
    // and goes on; the second sees 1 and returns.
    if (!other.CompareTag("Player") || playerInside_++ > 0) return;

    if (collideron.size() < kSwitchedOn)
        Log::Error("carscollectioncolliderson on \"" + gameObject().path() + "\": collideron has " +
                   std::to_string(collideron.size()) + " entries, 3 expected; switching on those there are");
    for (size_t i = 0; i < kSwitchedOn && i < collideron.size(); ++i) SetActive(collideron[i], true);
    SetActive(collideroff, false);
    SetActive(checointsoff, false);

    SetActive(tenpointsaddanimaion, true);
    Invoke("plustenanimayionoff", kAnimationSeconds);

    PickupRewards::Flourish();
    PickupRewards::CreditCoins(kCoins, gameObject());
}

void carscollectioncolliderson::OnTriggerExit(Collider& other) {
    // The count must not go below zero: from -1, two colliders in a row would pass the entry test
    // and pay twice.
    if (other.CompareTag("Player") && playerInside_ > 0) --playerInside_;
}

// Exits are not reported to a switched-off bundle; a car inside when it comes back takes it anew.
void carscollectioncolliderson::OnDisable() { playerInside_ = 0; }

void carscollectioncolliderson::plustenanimayionoff() { SetActive(tenpointsaddanimaion, false); }

}  // namespace st
