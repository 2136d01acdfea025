/*
 * Builds the car lock keys at run time, since their number varies.
 */
#include "shell/PrefKeys.h"

namespace st::keys {

std::string CarLock(int carNumber) {
    std::string key(CarLockPrefix);
    key += std::to_string(carNumber);
    return key;
}

}  // namespace st::keys
