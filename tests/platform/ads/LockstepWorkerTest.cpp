#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/LockstepWorker.h"

namespace st {
namespace {

TEST(LockstepWorker, RunsDueTasksOnItsThreadOnlyInsideRunUntilByDueTimeThenPostOrder) {
    LockstepWorker w;
    std::vector<std::string> ran;  // touched by the worker only while RunUntil waits
    bool onWorker = true;
    auto task = [&](std::string name) {
        return [&, name] {
            ran.push_back(name);
            onWorker = onWorker && w.onWorkerThread();
        };
    };
    w.Post(300, task("c"));
    w.Post(100, task("a"));
    w.Post(100, task("b"));
    w.Post(900, task("late"));
    EXPECT_TRUE(ran.empty());

    w.RunUntil(300);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(w.pending(), 1u);

    // A task may post more; what falls due by now runs in the same call, the rest waits.
    w.Post(400, [&] {
        ran.push_back("d");
        w.Post(w.now(), task("e"));
        w.Post(w.now() + 1000, task("f"));
    });
    w.RunUntil(500);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    w.RunUntil(2000);
    EXPECT_EQ(ran.size(), 7u);
}

TEST(LockstepWorker, StoppingDropsWhatIsPendingAndFreesIt) {
    auto held = std::make_shared<int>(1);
    {
        LockstepWorker w;
        w.Post(10, [held] {});
        EXPECT_EQ(held.use_count(), 2);
        w.Stop();
        EXPECT_EQ(held.use_count(), 1);
        w.Post(0, [held] {});
        w.RunUntil(100);  // stopped: nothing runs, nothing waits
    }
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace st
