#pragma once

namespace st {

// The scene's effect clips by their place in SoundManager::audioClips. One clip list serves the
// countdown and the menus, so indices 1 to 4 carry two names each: the countdown voices double
// as the menu's close, buy, open and start feedback. 6 and 9 are in the list but never played.
enum class SoundEffect : int {
    Coin = 0,            // coin, goal, bonus trigger, air-bonus steps, garage shows another car
    CountdownThree = 1,
    PanelClosed = 1,
    CountdownTwo = 2,
    CarBought = 2,
    CountdownOne = 3,
    PanelOpened = 3,
    CountdownGo = 4,
    LevelOpened = 4,
    Checkpoint = 5,
    Unused6 = 6,
    LevelClear = 7,
    HammerSlam = 8,
    Unused9 = 9,
    GameplayButton = 10,
};

}  // namespace st
