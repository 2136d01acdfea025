/*
 * Checks how colours are read from scene files and how they are blended. Each colour text is
 * placed in a minimal canvas with one Image, which is then loaded to inspect either the resulting
 * colour or the error message.
 */
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "UiWorld.h"

namespace st {
namespace {

// The value is pasted in as raw JSON, so a string colour has to bring its own quotes.
std::string ImageWithColor(const std::string& value) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Img", "components": [{"type": "Image", "color": )" +
           value + R"(}]}]}]})";
}

class ColorField : public test::UiWorld {};

TEST_F(ColorField, ReadsArraysAndHexStrings) {
    struct Case {
        const char* json;
        Color expected;
    };
    // Alpha defaults to 1 when left out. Hex pairs are divided by 255 in either letter case: 80 is
    // 128 / 255 and 40 is 64 / 255.
    const Case cases[] = {
        {"[1, 0.5, 0, 0.25]", {1, 0.5f, 0, 0.25f}},
        {"[0, 0, 1]", {0, 0, 1, 1}},
        {R"("#FF8000")", {1, 128 / 255.0f, 0, 1}},
        {R"("#ff800040")", {1, 128 / 255.0f, 0, 64 / 255.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Load(ImageWithColor(c.json));
        Image* img = rt->Find("Canvas/Img")->GetComponent<Image>();
        ASSERT_NE(img, nullptr);
        EXPECT_FLOAT_EQ(img->color.r, c.expected.r);
        EXPECT_FLOAT_EQ(img->color.g, c.expected.g);
        EXPECT_FLOAT_EQ(img->color.b, c.expected.b);
        EXPECT_FLOAT_EQ(img->color.a, c.expected.a);
    }
}

TEST_F(ColorField, BrokenColoursFailTheLoadWithOneClearMessage) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"[255, 0, 0]", "colour channels are 0..1"},
        {"[1, 0]", "expected a colour [r, g, b, a]"},
        {"[1, 0, 0, 1, 1]", "expected a colour [r, g, b, a]"},
        {R"("#GG0000")", "expected a colour \"#RRGGBB\""},
        {R"("red")", "expected a colour \"#RRGGBB\""},
        {R"([1, "x", 0])", "expected a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string err = LoadError(ImageWithColor(c.json));
        // The message must also hold the path to the faulty field, so the author of a file can
        // find it.
        EXPECT_NE(err.find("/objects/0/children/0/components/0/color"), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(ColorType, LerpClampsOvershootingEases) {
    const Color c = Color::Lerp({0, 0, 0, 0}, {1, 0.5f, 1, 1}, 1.2f);
    EXPECT_EQ(c.r, 1);
    // The result is clamped, not the factor: 0.5 * 1.2 = 0.6 is kept because it is in range, while
    // red would be 1.2 and is cut to 1.
    EXPECT_NEAR(c.g, 0.6f, 1e-6f);
    EXPECT_EQ(c.a, 1);
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0), Color::Black());
}

}  // namespace
}  // namespace st
