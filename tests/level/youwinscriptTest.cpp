/*
 * Runs the win screen's script for nine simulated seconds and records when each of its parts first
 * becomes active, then compares those times with a table. The parts are stand-alone objects under
 * the script's object, hooked up through its reference fields.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "level/youwinscript.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

namespace st {
namespace {

using YouWin = test::TestWorld;

TEST_F(YouWin, RevealsEachPartAtItsTime) {
    GameObject* go = Make("YouWin");
    // Kept inactive until every reference is assigned, so the script's timing starts with the
    // activation below, just before t0 is read.
    go->SetActive(false);
    auto* w = go->AddComponent<youwinscript>();
    const std::map<std::string, std::pair<Ref<GameObject>*, float>> parts = {
        {"bigstrip", {&w->bigstrip, 0}},     {"road", {&w->road, 2}},           {"car1", {&w->car1, 2.5f}},
        {"car2", {&w->car2, 2.5f}},          {"textwin", {&w->textwin, 4}},     {"medstar1", {&w->medstar1, 7.5f}},
        {"medstar2", {&w->medstar2, 7.5f}},  {"Bigstar", {&w->Bigstar, 8}},     {"smallstar1", {&w->smallstar1, 8}},
        {"smallstar2", {&w->smallstar2, 8}},
    };
    std::map<std::string, GameObject*> objs;
    for (auto& [name, p] : parts) {
        GameObject* o = Make(name, go);
        o->SetActive(false);
        *p.first = o;
        objs[name] = o;
    }
    go->SetActive(true);
    std::map<std::string, float> shownAt;
    const float t0 = Time::time();
    // At 60 frames a second this ends one second after the last reveal, at 8.
    for (int f = 0; f < 60 * 9; ++f) {
        rt->Step();
        for (auto& [name, o] : objs)
            if (o->activeSelf() && !shownAt.count(name)) shownAt[name] = Time::time() - t0;
    }
    for (auto& [name, p] : parts) {
        ASSERT_TRUE(shownAt.count(name)) << name;
        // Allows one frame either way plus rounding: car1, due at 2.5, may appear from about 2.482
        // to 2.518.
        EXPECT_NEAR(shownAt[name], p.second, 1.0f / 60 + 1e-3f) << name;
    }
}

}  // namespace
}  // namespace st
