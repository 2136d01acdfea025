/*
 * Changes the stored coin balance by a read, a clamped add and a write: 2147483647 plus 5 stays
 * 2147483647.
 */
#include "shell/Coins.h"

#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

namespace st {

int AddCoins(int amount, int defaultBalance) {
    const int balance = SaturatingAdd(PrefStore::GetInt(keys::Coins, defaultBalance), amount);
    PrefStore::SetInt(keys::Coins, balance);
    return balance;
}

}  // namespace st
