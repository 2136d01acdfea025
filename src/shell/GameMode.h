#pragma once
#include "shell/SceneId.h"

namespace st {

// The value under "Mode": the chosen mode, which picks the gameplay scene and the level set-up.
enum class GameMode : int { Levels = 1, Difficult = 2, Race = 3, FreeStunt = 4 };

// The gameplay scene of a mode value as saved, or -1 for a value that is no mode.
constexpr int GameplaySceneFor(int mode) {
    switch (mode) {
        case 1:
        case 2: return +SceneId::LevelsGameplay;
        case 3: return +SceneId::RaceGameplay;
        case 4: return +SceneId::FreeStuntGameplay;
        default: return -1;
    }
}

}  // namespace st
