// The real main menu, drawn: its coin counter shows as text over its box, its loading bar
// shows more fill at a later point of the load than at an earlier one, and a panel the menu
// keeps switched off is not in the picture.
#include "menu/MainManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/GlTestWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/DailyRewardManager.h"

namespace st::test {
namespace {

class MenuScreenshotTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        PrefStore::SetInt("Coins", 4321);
        DailyRewardManager::givenSessionReward = true;  // no login reward panel over the main panel
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/menu.json", 1));
        rt->StepSeconds(0.5f);  // the main panel's fade-in is over
    }
    // Shows a panel and lets its fade-in run out.
    void Show(GameObject* panel) {
        panel->SetActive(true);
        rt->StepSeconds(0.3f);
    }
    // The screen rect of an object, as picture rows (top first) and columns.
    glm::ivec4 Region(const char* path) {
        GameObject* go = rt->Find(path);
        EXPECT_TRUE(go) << path;
        if (!go) return {};
        const UiRect r = go->GetComponent<RectTransform>()->ScreenRect();
        return {static_cast<int>(r.min.x), Screen::height() - static_cast<int>(r.max.y), static_cast<int>(r.max.x),
                Screen::height() - static_cast<int>(r.min.y)};
    }
    static int CountNear(const Picture& p, glm::vec3 c, glm::ivec4 region, float tol = 0.08f) {
        int n = 0;
        for (int y = std::max(0, region.y); y < std::min(p.height, region.w); ++y)
            for (int x = std::max(0, region.x); x < std::min(p.width, region.z); ++x)
                if (glm::all(glm::lessThan(glm::abs(p.At(x, y) - c), glm::vec3(tol)))) ++n;
        return n;
    }
};

TEST_F(MenuScreenshotTest, TheCoinTextStandsOutFromItsBox) {
    Text* coins = rt->Find("Canvas/MainPanel/CoinBox/CoinsText")->GetComponent<Text>();
    ASSERT_EQ(coins->text, "4321");
    const Picture p = Shoot("menu_coins");
    const glm::ivec4 r = Region("Canvas/MainPanel/CoinBox/CoinsText");
    const int area = (r.z - r.x) * (r.w - r.y);
    ASSERT_GT(area, 0);
    const int textPixels = CountNear(p, glm::vec3(coins->color.vec4()), r);
    EXPECT_GT(textPixels, area / 40);
    EXPECT_LT(textPixels, area * 3 / 4);  // glyphs, not a filled box
}

TEST_F(MenuScreenshotTest, TheLoadingBarFillsAsTheMenuLoads) {
    auto* bar = rt->Find("Canvas/LoadingPanel/LoadingBar")->GetComponent<Image>();
    Show(rt->Find("Canvas/LoadingPanel"));
    const glm::vec3 orange(bar->color.vec4());
    const glm::ivec4 r = Region("Canvas/LoadingPanel/LoadingBarBack");
    bar->SetFillAmount(0.2f);  // where the menu's fill tween is a little way in
    const int early = CountNear(Shoot("menu_loading_early"), orange, r);
    bar->SetFillAmount(0.6f);
    const int later = CountNear(Shoot("menu_loading_later"), orange, r);
    EXPECT_GT(early, 0);
    EXPECT_NEAR(static_cast<float>(later) / static_cast<float>(early), 3.0f, 0.25f);
}

TEST_F(MenuScreenshotTest, AHiddenPanelIsNotDrawn) {
    GameObject* quit = rt->Find("Canvas/QuitPanel");
    ASSERT_FALSE(quit->activeSelf());
    const glm::ivec4 r = Region("Canvas/QuitPanel/Question");
    const Text* question = rt->Find("Canvas/QuitPanel/Question")->GetComponent<Text>();
    const glm::vec3 ink(question->color.vec4());
    const int hidden = CountNear(Shoot("menu_quit_hidden"), ink, r);
    Show(quit);
    const int shown = CountNear(Shoot("menu_quit_shown"), ink, r);
    EXPECT_GT(shown, 200);
    EXPECT_LT(hidden, shown / 10);
}

}  // namespace
}  // namespace st::test
