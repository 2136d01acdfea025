/*
 * Checks Image's fill, tint and alpha on a 400x100 bar, whose canvas units equal screen pixels on
 * the fixture's 1920x1080 screen. The fill amount goes through a clamping setter, while the fill
 * method, origin and colour are plain fields, and the visible rect and sweep are worked out from
 * whatever those hold when asked. Tween tests start a tween, step the runtime and read the image
 * back, so values move only when time is stepped. The alpha finally drawn also depends on the
 * canvas groups on the image's object and its ancestors.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiWorld.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace st {
namespace {

class Images : public test::UiWorld {
protected:
    // A 400x100 bar at the canvas's bottom-left corner.
    Image* Bar() {
        // With both anchors and the pivot at zero, canvas and local coordinates agree: the rect is
        // 0..400 by 0..100, which keeps the expected numbers below simple.
        RectTransform* r = MakeRect("Bar", MakeCanvas(), {400, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
        Image* img = r->gameObject().AddComponent<Image>();
        img->imageType = ImageType::Filled;
        return img;
    }
};

TEST_F(Images, FillAmountIsClampedToZeroToOne) {
    Image* img = Bar();
    // NaN needs its own case because every ordered comparison with it is false, so a plain min/max
    // clamp can let it through. Here it must read as empty.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.2f, 0}, {std::nanf(""), 0}, {1, 1}};
    for (auto [in, out] : cases) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
    // A gauge topped up past full stays full.
    img->SetFillAmount(0.9995f);
    // The sum passes 1 (about 1.0005), so the exact comparison below holds only if the setter
    // clamps.
    img->SetFillAmount(img->fillAmount() + 0.0005f + 0.0005f);
    EXPECT_EQ(img->fillAmount(), 1);
}

TEST_F(Images, VisibleRectShrinksFromTheFillOrigin) {
    Image* img = Bar();
    img->SetFillAmount(0.25f);
    struct Case {
        FillMethod method;
        int origin;
        UiRect expected;
    };
    // At a quarter full the bar shows 0.25 * 400 = 100 units across or 0.25 * 100 = 25 units up.
    // Origin 0 keeps the left or bottom part, origin 1 the right (300..400) or top (75..100).
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {{0, 0}, {100, 100}}},
        {FillMethod::Horizontal, 1, {{300, 0}, {400, 100}}},
        {FillMethod::Vertical, 0, {{0, 0}, {400, 25}}},
        {FillMethod::Vertical, 1, {{0, 75}, {400, 100}}},
        {FillMethod::Horizontal, 7, {{300, 0}, {400, 100}}},  // out of range: the last origin
        {FillMethod::Radial360, 0, {{0, 0}, {400, 100}}},     // radial fills sweep inside the rect
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        EXPECT_EQ(img->VisibleCanvasRect(), c.expected) << static_cast<int>(c.method) << "/" << c.origin;
    }
    // The loop's last case left the method at Radial360 with the amount still 0.25, so the sweep
    // is 0.25 * 360 = 90. Reordering the cases would break this line.
    EXPECT_FLOAT_EQ(img->fillSweepDegrees(), 90);
    img->imageType = ImageType::Simple;  // fill applies to Filled images only
    EXPECT_EQ(img->VisibleCanvasRect(), (UiRect{{0, 0}, {400, 100}}));
    EXPECT_FLOAT_EQ(img->fillSweepDegrees(), 360);
}

TEST_F(Images, SceneFileFieldsWithNamesAndAClampedFill) {
    // The fill amount of 1.5 must come out as 1, so loading has to apply the same clamp as the
    // setter.
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gauge", "components": [{"type": "Image", "sprite": "ui/nitro", "imageType": "Filled",
            "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false, "fillAmount": 1.5,
            "raycastTarget": false}]}]}]})");
    Image* img = rt->Find("Canvas/Gauge")->GetComponent<Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite, "ui/nitro");
    EXPECT_EQ(img->imageType, ImageType::Filled);
    EXPECT_EQ(img->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(img->fillOrigin, 2);
    EXPECT_FALSE(img->fillClockwise);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(img->fillAmount(), 1);

    // The text is only parsed here, so the scene loaded above stays in place.
    const std::string err = LoadError(R"({"objects": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "I", "components": [{"type": "Image", "fillMethod": "Diagonal"}]}]}]})");
    // The message has to list the accepted names, so adding a fill method means updating this text
    // too.
    EXPECT_NE(err.find("unknown value \"Diagonal\" (one of: Horizontal, Vertical, Radial360)"), std::string::npos)
        << err;
}

TEST_F(Images, LoadingBarFillsFromItsValueThenLoads) {
    Image* bar = Bar();
    bar->SetFillAmount(0);
    bool loaded = false;
    Tweens::Fill(*bar, 0.7f, 1.0f).OnComplete([&] { loaded = true; });
    rt->StepSeconds(0.5f);
    // Halfway through, the default ease has covered three quarters of the way, as 1 - (1 - 0.5)^2
    // = 0.75 does, giving 0.7 * 0.75 = 0.525.
    EXPECT_NEAR(bar->fillAmount(), 0.7f * 0.75f, 1e-5f);
    EXPECT_FALSE(loaded);
    rt->StepSeconds(0.5f);
    EXPECT_TRUE(loaded);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f);
}

TEST_F(Images, FadeAndColourTweensWorkOnGraphicsAndKeepAlphaInRange) {
    Image* img = Bar();
    img->color = Color(1, 1, 1, 0);
    Tweens::Fade(*img, 1, 0.5f).SetEase(Ease::OutBack);  // overshoots, alpha must not
    // The alpha is checked after every step, because an overshoot would show only in the middle of
    // the tween. The 30 steps must outlast its half second.
    for (int i = 0; i < 30; ++i) {
        rt->Step();
        EXPECT_LE(img->alpha(), 1);
    }
    EXPECT_EQ(img->alpha(), 1);
    Tweens::ColorTo(*img, Color(0, 0, 0, 0.5f), 0.5f);
    rt->StepSeconds(0.5f);
    // Exact equality: a finished tween lands on its target, with no rounding left over from the
    // easing.
    EXPECT_EQ(img->color, Color(0, 0, 0, 0.5f));
}

TEST_F(Images, CanvasGroupsMultiplyTheAlphaOfEverythingBelowThem) {
    Image* img = Bar();
    img->color.a = 0.5f;
    GameObject* bar = &img->gameObject();
    GameObject* canvas = &bar->transform().parent()->gameObject();
    CanvasGroup* outer = canvas->AddComponent<CanvasGroup>();
    CanvasGroup* inner = bar->AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    Tweens::Fade(*outer, 0, 0.5f);
    // No step has run since the fade began, so the outer group still counts as 1 and the result is
    // 0.5 (colour) * 0.5 (inner) * 1 = 0.25.
    EXPECT_FLOAT_EQ(img->effectiveAlpha(), 0.25f);
    rt->StepSeconds(0.5f);
    EXPECT_EQ(outer->alpha(), 0);
    EXPECT_EQ(img->effectiveAlpha(), 0);
    outer->SetEnabled(false);  // a disabled group has no say
    EXPECT_FLOAT_EQ(img->effectiveAlpha(), 0.25f);
    inner->SetAlpha(7);
    EXPECT_EQ(inner->alpha(), 1);
}

}  // namespace
}  // namespace st
