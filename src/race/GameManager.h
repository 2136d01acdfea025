#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Spline.h"
#include "platform/motion/SplineFollower.h"
#include "platform/ui/Text.h"
#include "race/CarController.h"

namespace st {

// The spline race's level switcher: plays the race level the saved "level" names (0-based),
// puts the player's car on its start pose and track, and starts, completes and restarts it.
class GameManager : public Component {
public:
    static constexpr const char* kLevelKey = "level";

    std::vector<Ref<GameObject>> Levels;
    std::vector<Ref<Spline>> LevelsSpline;
    Ref<CarController> Car;
    Ref<SplineFollower> _trackfollower;
    Ref<Text> Levelnum;

    // The level index that plays: the saved one, held to the levels the scene has (a stored
    // value past the last level plays the last one).
    int PlayedLevel() const;

    void Start() override;
    void LevelStart();
    void LevelComplete();
    void NextLevel();
    void Restart();
    bool wantsFrameCalls() const override { return false; }
};

}  // namespace st
