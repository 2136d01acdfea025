/*
 * Takes the coin on the first trigger entry: taken_ blocks repeats, then the object is queued for
 * destruction, and the effects and credit follow.
 */
#include "vehicle/Coin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/data/TypeRegistry.h"
#include "vehicle/PickupRewards.h"

namespace st {

ST_COMPONENT(Coin) {}

void Coin::OnTriggerEnter(Collider&) {
    if (taken_) return;
    taken_ = true;
    if (Runtime* rt = Runtime::current()) rt->Destroy(&gameObject());
    PickupRewards::Flourish();
    PickupRewards::CreditCoins(1, gameObject());
}

}  // namespace st
