/*
 * Checks how anchors, pivot, size and position become rectangles, first in canvas units and then
 * in screen pixels. A rect is placed inside its nearest RectTransform ancestor or the canvas, then
 * scaled about its pivot, and the canvas's scale factor turns the result into pixels. That factor
 * comes from the screen size, the reference resolution and the width/height match. The screen size
 * is shared static state, which the fixture sets before and restores after each test.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"

namespace st {
namespace {

class Layout : public test::UiWorld {};

// Compares corner by corner within a thousandth of a unit, since scale and anchor arithmetic
// leaves small float errors.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

TEST_F(Layout, AnchorsPivotSizeAndPositionPlaceTheRectInItsParent) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, size, pos;
        glm::vec2 min, max;
    };
    // Size is added to the span between the anchors. With equal anchors it is the size itself: 200
    // wide about x = 960 gives 860..1060. Stretched over 1920 with -40 it is 1880, centred as
    // 20..1900. Nothing is clipped to the screen: a position 800 above the centre gives 1340 +/-
    // 50, so 1290..1390.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490}, {1060, 590}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {-10, -14}, {850, 476}, {1050, 576}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {300, 80}, {20, 10}, {20, 10}, {320, 90}},
        {"top-right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {0, 0}, {1820, 980}, {1920, 1080}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {20, 10}, {1900, 1070}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 0}, {0, 0}, {1920, 150}},
        {"off screen above", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 800}, {910, 1290}, {1010, 1390}},
    };
    GameObject* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rects pile up under one canvas, so this also relies on siblings having no effect on
        // each other's layout.
        RectTransform* r = MakeRect(c.what, canvas, c.size, c.pos, c.anchorMin, c.anchorMax, c.pivot);
        ExpectRect(r->CanvasRect(), c.min, c.max);
    }
}

TEST_F(Layout, ChildrenLayOutInTheirParentsRectThroughScaleAndPlainObjects) {
    GameObject* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {800, 400}, {0, 0});  // 560..1360 x 340..740
    GameObject* group = Make("Group", &panel->gameObject());              // no RectTransform: passes through
    // Pinned by its top-right corner to the panel's, at (1360, 740), then moved by (10, 10): the
    // max is (1370, 750) and the min is 100x50 less. It sticks out of the panel on purpose.
    RectTransform* corner = MakeRect("Corner", group, {100, 50}, {10, 10}, {1, 1}, {1, 1}, {1, 1});
    ExpectRect(corner->CanvasRect(), {1270, 700}, {1370, 750});

    // Scaling the panel scales its children about the panel's pivot.
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The pivot is the centre (960, 540), so the half extents of 400x200 become 200x100.
    ExpectRect(panel->CanvasRect(), {760, 440}, {1160, 640});
    // The corner's max lay (410, 210) from the panel's pivot. Halved, that is (205, 105), which
    // puts it at (1165, 645).
    ExpectRect(corner->CanvasRect(), {1115, 620}, {1165, 645});
    // The rect's own size is measured before scaling, so an ancestor's scale must not change it.
    EXPECT_NEAR(corner->rectSize().x, 100, 1e-3f);

    // A collapsed banner (scale x 0) has no width.
    corner->transform().SetLocalScale({0, 1, 1});
    EXPECT_TRUE(corner->CanvasRect().empty());
}

TEST_F(Layout, ScreenRectFollowsTheScreenSizeThroughTheScaleFactor) {
    GameObject* canvas = MakeCanvas();
    RectTransform* r = MakeRect("Box", canvas, {100, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // The reference is 1920x1080. A 1920x2160 screen has a width ratio of 1 and a height ratio of
    // 2, so match 0 gives 1 and match 1 gives 2. Where both ratios agree, as at 1280x720, the
    // match makes no difference.
    const Case cases[] = {
        {1920, 1080, 0.5f, 1},
        {1280, 720, 0.5f, 2.0f / 3},
        {3840, 2160, 0.0f, 2},
        {1920, 2160, 0.0f, 1},  // follows the width
        {1920, 2160, 1.0f, 2},  // follows the height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        Canvas* cv = canvas->GetComponent<Canvas>();
        cv->matchWidthOrHeight = c.match;
        EXPECT_NEAR(cv->scaleFactor(), c.scale, 1e-4f);
        ExpectRect(r->ScreenRect(), {0, 0}, {100 * c.scale, 100 * c.scale});
        // Canvas width times scale must give back the screen width: at 1920x2160 matched by
        // height, the canvas is 960 units wide at scale 2.
        EXPECT_NEAR(cv->size().x * c.scale, static_cast<float>(c.w), 1e-2f);
    }
}

TEST_F(Layout, AnObjectOutsideAnyCanvasHasNoRect) {
    RectTransform* r = MakeRect("Loose", nullptr, {100, 100});
    EXPECT_TRUE(r->CanvasRect().empty());
    GameObject* canvas = MakeCanvas();
    canvas->GetComponent<Canvas>()->referenceResolution = {0, -5};  // broken: falls back to the screen
    // A ratio against a zero or negative reference would be infinite or negative, so the screen's
    // own size stands in and the scale is 1.
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 1);
}

TEST_F(Layout, FieldsLoadFromASceneFile) {
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 3,
        "referenceResolution": [1280, 720]}], "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "sizeDelta": [0, 60], "anchoredPosition": [0, -10]}]}]}]})");
    GameObject* bar = rt->Find("Canvas/Bar");
    ASSERT_NE(bar, nullptr);
    // 1920x1080 over 1280x720 reference: scale 1.5, canvas 1280x720.
    ExpectRect(bar->GetComponent<RectTransform>()->CanvasRect(), {0, 650}, {1280, 710});
    // In canvas units the top anchor is at 720, so the bar spans 650..710 after the -10 offset and
    // its height of 60. Times 1.5 that is 975..1065 pixels.
    ExpectRect(bar->GetComponent<RectTransform>()->ScreenRect(), {0, 975}, {1920, 1065});
    EXPECT_EQ(rt->Find("Canvas")->GetComponent<Canvas>()->sortOrder, 3);
}

}  // namespace
}  // namespace st
