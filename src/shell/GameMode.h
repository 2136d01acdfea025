#pragma once

namespace st {

// The value under "Mode": the chosen mode, which picks the gameplay scene and the level set-up
// (its row in kModeRules, shell/ModeRules.h).
enum class GameMode : int { Levels = 1, Difficult = 2, Race = 3, FreeStunt = 4 };

}  // namespace st
