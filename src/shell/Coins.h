#pragma once
#include <limits>

namespace st {

// Credits (or, with a negative amount, debits) the "Coins" balance: reads it with the caller's
// default, adds, writes and returns the new balance. The sum saturates at the int range, so a huge
// reward can't wrap a rich player's balance negative.
int AddCoins(int amount, int defaultBalance);

// a + b clamped to the int range.
constexpr int SaturatingAdd(int a, int b) {
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(sum < lo ? lo : sum > hi ? hi : sum);
}

}  // namespace st
