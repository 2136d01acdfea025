#include "shell/PrefKeys.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

TEST(PrefKeysTest, CarLockKeyIsPrefixAndDecimalCarNumber) {
    const std::pair<int, const char*> cases[] = {{1, "CarLock1"}, {9, "CarLock9"}, {10, "CarLock10"}, {123, "CarLock123"}};
    for (const auto& [car, key] : cases) EXPECT_EQ(st::keys::CarLock(car), key);
}

// Two names for one key, or a fixed key that a car's lock key could also spell, would make two
// settings share one saved value.
TEST(PrefKeysTest, FixedKeysAreDistinctAndOutsideTheCarLockFamily) {
    std::set<std::string_view> seen;
    for (std::string_view key : st::keys::AllFixed) {
        EXPECT_TRUE(seen.insert(key).second) << "duplicate key " << key;
        EXPECT_FALSE(key.empty());
        const bool lockLike = key.size() > st::keys::CarLockPrefix.size() && key.starts_with(st::keys::CarLockPrefix) &&
                              std::isdigit(static_cast<unsigned char>(key[st::keys::CarLockPrefix.size()]));
        EXPECT_FALSE(lockLike) << key;
    }
}

}  // namespace
