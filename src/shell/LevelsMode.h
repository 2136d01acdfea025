#pragma once

namespace st {

// The value under "levelsmode", written by the menu's mode buttons. Its value plus 1 is the
// mode number in analytics event names ("user_1mode_" ... "user_4mode_").
enum class LevelsMode : int { Levels = 0, Difficult = 1, FreeStunt = 2, Race = 3 };

constexpr int AnalyticsModeNumber(int levelsMode) { return levelsMode + 1; }

}  // namespace st
