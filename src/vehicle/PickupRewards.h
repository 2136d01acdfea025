#pragma once
#include <string_view>

namespace st {

class GameObject;

// What every coin source does when the car takes it.
namespace PickupRewards {

// n coin credits in a row: each adds one to the level's coin count and rewrites its label, so a
// bundle of ten rewrites it ten times. `source` names the pickup in the message logged when the
// scene has no LevelManager to credit.
void CreditCoins(int n, const GameObject& source);

// Restarts the current car's pick-up particles (off and on again) and plays the coin sound.
void Flourish();

}  // namespace PickupRewards
}  // namespace st
