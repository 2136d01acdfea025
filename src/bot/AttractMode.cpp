#include "bot/AttractMode.h"

#include "bot/TrackBot.h"
#include "level/LevelManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "shell/PrefKeys.h"
#include "track/TrackCentreLine.h"

namespace st {

ST_COMPONENT(AttractMode) {
    t.Field("idleSeconds", &AttractMode::idleSeconds);
    t.Field("demoSeconds", &AttractMode::demoSeconds);
    t.Field("menuScene", &AttractMode::menuScene);
    t.Field("gameplayScene", &AttractMode::gameplayScene);
}

namespace {
// What the demo changed in the profile, to put back.
struct Saved {
    int mode = 1, levelsMode = 0, level = 1, check = 0;
};
Saved& saved() {
    static Saved s;
    return s;
}
int& demoLevel() {
    static int n = 0;
    return n;
}
bool anyInput() {
    return Input::anyKey() || Input::touchCount() > 0 || Input::GetMouseButton(0) || Input::GetMouseButton(1);
}
}  // namespace

bool& AttractMode::playing() {
    static bool on = false;
    return on;
}

void AttractMode::StartDemo() {
    Saved& s = saved();
    s.mode = PrefStore::GetInt(keys::Mode, 1);
    s.levelsMode = PrefStore::GetInt(keys::LevelsMode, 0);
    s.level = PrefStore::GetInt(keys::CurrentLevel, 1);
    s.check = PrefStore::GetInt("Check", 0);
    // The first few levels in turn: short, and everything on them is easy to follow.
    demoLevel() = demoLevel() % 5 + 1;
    PrefStore::SetInt(keys::Mode, 1);
    PrefStore::SetInt(keys::LevelsMode, 0);
    PrefStore::SetInt(keys::CurrentLevel, demoLevel());
    PrefStore::SetInt("Check", 1);  // no tutorial panel in a demo
    playing() = true;
    SceneManager::LoadScene(gameplayScene);
}

void AttractMode::EndDemo() {
    const Saved& s = saved();
    PrefStore::SetInt(keys::Mode, s.mode);
    PrefStore::SetInt(keys::LevelsMode, s.levelsMode);
    PrefStore::SetInt(keys::CurrentLevel, s.level);
    PrefStore::SetInt("Check", s.check);
    playing() = false;
    Time::SetTimeScale(1);
    SceneManager::LoadScene(menuScene);
}

void AttractMode::Update() {
    if (SceneManager::pendingBuildIndex() >= 0) return;
    const float dt = Time::unscaledDeltaTime();
    if (!playing()) {
        // In the menu: count the quiet time.
        if (SceneManager::GetActiveScene().buildIndex != menuScene) return;
        idle_ = anyInput() ? 0 : idle_ + dt;
        if (idle_ >= idleSeconds) {
            idle_ = 0;
            StartDemo();
        }
        return;
    }
    // In the demo: any input, the time up or the finish near ends it.
    shown_ += dt;
    bool nearFinish = false;
    if (TrackBot* bot = TrackBot::instanceDriving())
        if (TrackCentreLine* line = bot->line()) nearFinish = bot->s > line->finishS - 40;
    LevelManager* lm = LevelManager::instance.get();
    if (anyInput() || shown_ >= demoSeconds || nearFinish || (lm && lm->failedCount > 2)) EndDemo();
}

}  // namespace st
