// The touch list's phases from frame to frame, including the awkward cases: a tap within one
// frame, a second finger, a finger canceled by the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/TouchList.h"

namespace st {
namespace {

std::string Phases(const TouchList& t) {
    const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string s;
    for (int i = 0; i < t.count(); ++i)
        s += (s.empty() ? "" : " ") + std::to_string(t.Get(i).fingerId) + ":" + names[static_cast<int>(t.Get(i).phase)];
    return s;
}

TEST(TouchListTest, PhasesFrameByFrame) {
    struct Step {
        const char* what;
        std::vector<std::pair<char, int>> events;  // d(own) / m(ove) / u(p) / c(ancel) with a finger
        const char* phases;                       // what the frame sees
    };
    const Step steps[] = {
        {"lands", {{'d', 0}}, "0:Began"},
        {"holds", {}, "0:Stationary"},
        {"drags", {{'m', 0}}, "0:Moved"},
        {"second finger", {{'d', 3}}, "0:Stationary 3:Began"},
        {"first lifts", {{'u', 0}}, "0:Ended 3:Stationary"},
        {"gone", {}, "3:Stationary"},
        {"canceled", {{'c', 3}}, "3:Canceled"},
        {"empty", {}, ""},
        {"tap in one frame", {{'d', 1}, {'u', 1}}, "1:Began"},
        {"tap ends next frame", {}, "1:Ended"},
        {"after the tap", {}, ""},
    };
    TouchList t;
    float x = 10;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (auto [kind, id] : s.events) {
            x += 5;
            if (kind == 'd') t.Down(id, {x, 20});
            if (kind == 'm') t.Move(id, {x, 20});
            if (kind == 'u') t.Up(id, {x, 20});
            if (kind == 'c') t.Up(id, {x, 20}, true);
        }
        EXPECT_EQ(Phases(t), s.phases);
        t.EndFrame();
    }
}

TEST(TouchListTest, DeltaIsTheMoveSinceLastFrame) {
    TouchList t;
    t.Down(0, {100, 100});
    t.EndFrame();
    t.Move(0, {110, 100});
    t.Move(0, {130, 90});
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.Get(0).deltaPosition, Vec2(30, -10));
    EXPECT_EQ(t.Get(0).position, Vec2(130, 90));
    t.EndFrame();
    EXPECT_EQ(t.Get(0).deltaPosition, Vec2(0, 0));
    t.Move(0, {130, 90});  // no change: still stationary
    EXPECT_EQ(t.Get(0).phase, TouchPhase::Stationary);
}

}  // namespace
}  // namespace st
