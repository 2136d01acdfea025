#pragma once

namespace st {

// Scene build indices.
enum class SceneId : int {
    Loader = 0,
    MainMenu = 1,
    LevelsGameplay = 2,     // levels and difficult modes
    FreeStuntGameplay = 3,
    RaceGameplay = 4,       // race against the AI car
    SplineRace = 5,         // the swipe-steered race; not reached from the menu's mode routing
};

constexpr int operator+(SceneId s) { return static_cast<int>(s); }

}  // namespace st
