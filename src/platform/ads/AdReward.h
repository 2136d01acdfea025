#pragma once
#include <string>

namespace st {

// What a rewarded ad says the player earned.
struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

}  // namespace st
