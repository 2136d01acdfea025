/*
 * Steps posted to the executor wait until the main loop drains them, and the tests here pin down
 * the thread, the order and the moment in which they run. A drain takes what was waiting when it
 * began, and a step that throws costs only itself.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ads/MainLoopExecutor.h"
#include "platform/core/Log.h"

namespace st {
namespace {

TEST(MainLoopExecutor, StepsFromManyThreadsRunOnTheDrainingThreadInArrivalOrder) {
    MainLoopExecutor ex;
    std::mutex arrival;  // taken around the ticket and the post, so tickets follow arrival
    int nextTicket = 0;
    std::vector<int> ran;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                std::lock_guard lock(arrival);
                const int ticket = nextTicket++;
                // The ticket is copied because the step runs after this iteration's local is gone.
                // The vectors need no lock, since they are touched only by the steps, which all
                // run in the one drain.
                ex.Post([&, ticket] {
                    ran.push_back(ticket);
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(ran.empty());  // nothing runs before the main loop drains
    ex.Drain();
    ASSERT_EQ(ran.size(), 1600u);
    for (int i = 0; i < 1600; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i);
    for (auto id : ranOn) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(MainLoopExecutor, StepsPostedWhileDrainingWaitAndAFailingStepStopsNoOther) {
    Log::ClearMemory();
    MainLoopExecutor ex;
    std::vector<std::string> ran;
    ex.Post([&] {
        ran.push_back("a");
        ex.Post([&] { ran.push_back("later"); });
    });
    ex.Post([] { throw std::runtime_error("boom"); });
    ex.Post([&] { ran.push_back("b"); });
    ex.Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Log::Contains("boom"));
    // The one left is "later", posted by step "a" during the drain, so a step that keeps reposting
    // itself cannot hold a drain forever.
    EXPECT_EQ(ex.pending(), 1u);
    ex.Drain();
    EXPECT_EQ(ran.back(), "later");
}

}  // namespace
}  // namespace st
