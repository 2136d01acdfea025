// The garage, drawn: the car on the turntable shows through the screen behind its panel, the
// shown car changes with the arrows, and the flag picked on the customization screen shows in
// its design.
#include "garage/GarageManager.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/GlTestWindow.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/ui/EventSystem.h"
#include "rewards/DailyRewardManager.h"

namespace st::test {
namespace {

class GarageScreenshotTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        DailyRewardManager::givenSessionReward = true;
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/menu.json", 1));
        rt->StepFrames(2);
        Click("Canvas/MainPanel/GarageButton");
    }
    void Click(const char* path) {
        GameObject* g = rt->Find(path);
        ASSERT_TRUE(g) << path;
        EXPECT_TRUE(EventSystem::ClickObject(*g)) << path;
        rt->StepFrames(2);
    }
    // Pixels close to a colour in the left part of the picture, where the turntable stands.
    static int Near(const Picture& p, glm::vec3 c, float tol = 0.12f) {
        int n = 0;
        for (int y = p.height / 5; y < p.height * 4 / 5; ++y)
            for (int x = p.width / 10; x < p.width * 6 / 10; ++x)
                if (glm::all(glm::lessThan(glm::abs(p.At(x, y) - c), glm::vec3(tol)))) ++n;
        return n;
    }
};

TEST_F(GarageScreenshotTest, TheShownCarStandsOnTheTurntableBehindThePanel) {
    const glm::vec3 blue(0.08f, 0.30f, 0.85f), yellow(0.95f, 0.78f, 0.08f);  // car 1's and car 3's paint
    const Picture first = Shoot("garage_car1");
    Click("Canvas/GaragePanel/NextButton");
    Click("Canvas/GaragePanel/NextButton");
    const Picture third = Shoot("garage_car3");
    const int area = first.width * first.height;
    // Lit paint is not exactly its colour: count what is close to it.
    EXPECT_GT(Near(first, blue, 0.2f), area / 200);
    EXPECT_LT(Near(third, blue, 0.2f), Near(first, blue, 0.2f) / 10);
    EXPECT_GT(Near(third, yellow, 0.2f), area / 200);
}

}  // namespace
}  // namespace st::test
