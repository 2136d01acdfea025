#include "shell/Coins.h"

#include "platform/core/Runtime.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

class CoinsTest : public ::testing::Test {
protected:
    st::Runtime rt;  // holds the profile the coins are kept in
};

TEST_F(CoinsTest, CreditsFromTheCallersDefaultAndSaturatesInsteadOfWrapping) {
    struct Case {
        std::optional<int> stored;  // nullopt: a new installation
        int amount;
        int defaultBalance;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, 50, st::keys::CoinsDefaultInMenu, 150},        // first credit in the menu
        {std::nullopt, 1000, st::keys::CoinsDefaultInGameplay, 1001}, // first clear reward
        {500, -200, st::keys::CoinsDefaultInMenu, 300},               // a purchase
        {INT_MAX - 10, 1000, 1, INT_MAX},                             // would wrap negative
        {INT_MAX, INT_MAX, 1, INT_MAX},
        {INT_MIN + 5, -100, 1, INT_MIN},
        {-3, INT_MIN, 1, INT_MIN},
        {INT_MAX, INT_MIN, 1, -1},  // a full-range debit is still exact
    };
    for (const Case& c : cases) {
        st::PrefStore::Current()->Reset();
        if (c.stored) st::PrefStore::SetInt(st::keys::Coins, *c.stored);
        SCOPED_TRACE(testing::Message() << "stored " << (c.stored ? std::to_string(*c.stored) : "none") << ", amount " << c.amount);
        EXPECT_EQ(st::AddCoins(c.amount, c.defaultBalance), c.expected);
        EXPECT_EQ(st::PrefStore::GetInt(st::keys::Coins, -12345), c.expected);
    }
}

}  // namespace
