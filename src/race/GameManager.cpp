/*
 * Picks the race level from a saved index and sets the scene up for it. Start shows that level,
 * poses the car and puts the follower on the matching spline; LevelStart then enables the touch
 * control. Progress passes between runs only through the saved index: LevelComplete raises it, and
 * a scene reload makes Start read it again.
 */
#include "race/GameManager.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "race/CarUserControl.h"

namespace st {

ST_COMPONENT(GameManager) {
    t.Field("Levels", &GameManager::Levels);
    t.Field("LevelsSpline", &GameManager::LevelsSpline);
    t.Field("Car", &GameManager::Car);
    t.Field("_trackfollower", &GameManager::_trackfollower);
    t.Field("Levelnum", &GameManager::Levelnum);
    t.Method("LevelStart", &GameManager::LevelStart);
    t.Method("LevelComplete", &GameManager::LevelComplete);
    t.Method("NextLevel", &GameManager::NextLevel);
    t.Method("Restart", &GameManager::Restart);
}

// The empty check comes first because clamp needs an upper bound of at least 0. With three levels,
// a saved 7 gives 2 and a saved -1 gives 0.
int GameManager::PlayedLevel() const {
    const int k = PrefStore::GetInt(kLevelKey, 0);
    if (Levels.empty()) return 0;
    return std::clamp(k, 0, static_cast<int>(Levels.size()) - 1);
}

void GameManager::Start() {
    if (Levels.empty()) {
        Log::Error("GameManager on \"" + gameObject().path() + "\": no race levels set");
        return;
    }
    const int k = PlayedLevel();
    GameObject* root = Levels[static_cast<size_t>(k)].get();
    if (root) root->SetActive(true);
    if (Text* t = Levelnum.get()) t->text = "Level Number " + std::to_string(k + 1);
    CarController* car = Car.get();
    // The level root's first child is the start pose, so the order of its children matters.
    // Without one the car keeps its place.
    if (car && root && root->transform().childCount() > 0) {
        const Transform* start = root->transform().GetChild(0);
        car->transform().SetPositionAndRotation(start->position(), start->rotation());
    }
    // Activated only after it has been posed, so the car does not come up at its old position.
    if (car) car->gameObject().SetActive(true);
    if (SplineFollower* f = _trackfollower.get()) {
        // LevelsSpline runs parallel to Levels; a shorter list or an empty entry leaves the
        // follower unchanged.
        Spline* track = static_cast<size_t>(k) < LevelsSpline.size() ? LevelsSpline[static_cast<size_t>(k)].get() : nullptr;
        if (!track) {
            Log::Error("GameManager on \"" + gameObject().path() + "\": no track spline for level " + std::to_string(k + 1));
            return;
        }
        f->SetSpline(track);
        // The car starts where its start pose is along the track.
        f->SetPercent(track->Project(f->transform().position()));
    }
}

void GameManager::LevelStart() {
    if (CarController* car = Car.get())
        if (CarUserControl* control = car->gameObject().GetComponent<CarUserControl>()) control->SetEnabled(true);
}

void GameManager::LevelComplete() {
    const int k = PrefStore::GetInt(kLevelKey, 0);
    // A saved value at the top of the range stays there rather than wrapping to negative.
    if (k < std::numeric_limits<int>::max()) PrefStore::SetInt(kLevelKey, k + 1);
}

// Reloads the same scene, so a new level appears only if LevelComplete has saved its index
// beforehand.
void GameManager::NextLevel() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void GameManager::Restart() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

}  // namespace st
