#pragma once
#include <array>
#include <string>
#include <string_view>

// Every key the game keeps in the saved profile (PrefStore), with the defaults its readers pass.
// The key texts are the saved data's format: never change one, or players lose what it holds.
// Readers of one key do not always agree on its default; each group gets its own constant, named
// after where it reads.
namespace st::keys {

// ---- progress and economy ----

// Coin balance. Nothing bounds it; credit through AddCoins (shell/Coins.h), which saturates.
inline constexpr std::string_view Coins = "Coins";
inline constexpr int CoinsDefaultInMenu = 100;    // main menu (coin labels, credits) and garage purchases
inline constexpr int CoinsDefaultInGameplay = 1;  // level-clear rewards

// Level of the levels mode being played (1-based).
inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr int CurrentLevelDefault = 1;

// Highest playable level of the levels mode; one past the last level once that is cleared.
inline constexpr std::string_view UnlockedLevels = "UnlockedLevels";
inline constexpr int UnlockedLevelsDefault = 1;

inline constexpr std::string_view DifficultCurrentLevel = "DifficultCurrentLevel";
inline constexpr int DifficultCurrentLevelDefault = 1;

inline constexpr std::string_view DifficultUnlockedLevels = "DifficultUnlockedLevels";
inline constexpr int DifficultUnlockedLevelsDefault = 1;
inline constexpr int DifficultUnlockedLevelsDefaultInMenuDebugLine = 0;  // only the start-up debug message

// Race level being played, and the highest playable one.
inline constexpr std::string_view MultiplayerCurrentLevel = "MultiplayerCurrentLevel";
inline constexpr int MultiplayerCurrentLevelDefault = 1;
inline constexpr std::string_view MultiplayerUnlockedLevels = "MultiplayerUnlockedLevels";
inline constexpr int MultiplayerUnlockedLevelsDefault = 1;

// Number passed by the free stunt button; written, never read.
inline constexpr std::string_view FreeStuntMode = "FreeStuntMode";

// 1 once this installation's single level skip was requested (granted or not); never cleared.
inline constexpr std::string_view SkipAllow = "Skipallow";
inline constexpr int SkipAllowDefault = 0;

// ---- mode routing ----

// GameMode: 1 levels, 2 difficult, 3 race against AI, 4 free stunt.
inline constexpr std::string_view Mode = "Mode";
inline constexpr int ModeDefaultInLevelStart = 1;    // LevelManager start-up
inline constexpr int ModeDefaultInLoadGameplay = 0;  // MainManager.LoadGameplay

// LevelsMode: 0 levels, 1 difficult, 2 free stunt, 3 race against AI.
inline constexpr std::string_view LevelsMode = "levelsmode";
// Level start-up, pause and failure, the finish trigger, modessaving, firstmodestartcutscene and
// the vehicle's gear step.
inline constexpr int LevelsModeDefault = 0;
inline constexpr int LevelsModeDefaultInClearAndAirBonus = 3;  // LevelManager.LevelClear, the air-bonus step

// 1 when the free stunt button was the last mode button pressed.
inline constexpr std::string_view FreeMode = "FreeMode";
inline constexpr int FreeModeDefaultInWaterRule = 0;
inline constexpr int FreeModeDefaultInBrakeTurnHook = 1;  // the driving buttons' brake-while-turning hook

// ---- guards and per-visit flags (0/1) ----

inline constexpr std::string_view HasShownWarning = "HasShownWarning";  // difficult-mode warning shown once
inline constexpr std::string_view LevelsTallyHub = "levelstallyhub";    // levels panel opened this menu visit
inline constexpr std::string_view FirstTimeComplete = "1sttimecomplete";  // a clear is being handled
inline constexpr std::string_view FirstTimeFail = "1sttimefail";          // a failure is being handled
inline constexpr std::string_view Check = "Check";                        // checkpoint guard
inline constexpr std::string_view OnceCollided = "oncecollided";          // race prize guard
inline constexpr int GuardDefault = 0;

// ---- race against AI (0/1) ----

inline constexpr std::string_view StartRace = "startrace";  // 1 for 5 s after the race start trigger
inline constexpr std::string_view StopRace = "stoprace";    // an AI car reached the finish
inline constexpr std::string_view Loose = "loose";          // ... so the player's arrival is a failure
inline constexpr std::string_view Win = "win";              // always 0, never read
inline constexpr int RaceFlagDefault = 0;

// ---- garage and customization ----

// Car in use, 1-based.
inline constexpr std::string_view CurrentCar = "CurrentCar";
inline constexpr int CurrentCarDefault = 1;                 // player car manager, garage start-up
inline constexpr int CurrentCarDefaultInCustomization = 0;  // flag and gameplay customization (minus 1 = index)

// Car shown in the garage, 1-based.
inline constexpr std::string_view CustomizationCurrentCar = "CustomizationCurrentCar";
inline constexpr int CustomizationCurrentCarDefault = 0;  // minus 1 = index

// "CarLock" + car number: 1 locked, 0 unlocked (bought).
inline constexpr std::string_view CarLockPrefix = "CarLock";
inline constexpr int CarLockDefault = 1;
inline constexpr int CarLocked = 1;
inline constexpr int CarUnlocked = 0;
// The key of car `carNumber` (1-based): decimal, no leading zeros, so car 12 is "CarLock12".
std::string CarLock(int carNumber);

// 1 when a flag is shown at that corner of the car.
inline constexpr std::string_view FrontLeftFlag = "frontleftflag";
inline constexpr std::string_view FrontRightFlag = "frontrightflag";
inline constexpr std::string_view BackLeftFlag = "backleftflag";
inline constexpr std::string_view BackRightFlag = "backrightflag";
inline constexpr int FlagDefault = 0;

// Corner being edited: 0 front left, 1 front right, 2 back left, 3 back right. Nothing writes it.
inline constexpr std::string_view WhichSideFlag = "whichsideflag";
inline constexpr int WhichSideFlagDefault = 0;

// Written with these values when the sticker of that place is removed; never read.
inline constexpr std::string_view TailSticker = "tailsticker";
inline constexpr int TailStickerRemoved = 20;
inline constexpr std::string_view LeftWing = "leftwing";
inline constexpr int LeftWingRemoved = 16;
inline constexpr std::string_view RightWing = "rightwing";
inline constexpr int RightWingRemoved = 16;

// Race prize cars 1..4: both keys of a car are set to 1 when it is won; never read.
struct PrizeCarKeys {
    std::string_view unlocked;
    std::string_view marker;
};
inline constexpr std::array<PrizeCarKeys, 4> PrizeCars = {{
    {"Car1yellowunlocked", "Cary"},
    {"Car2blueunlocked", "Carb"},
    {"Car3suvunlocked", "Carc"},
    {"Car4vintageunlocked", "Card"},
}};

// ---- rewards, audio, environment, spline race ----

// Next login reward step 1..5; stored 6 and above read as 1.
inline constexpr std::string_view CurrentRewardIndex = "CurrentRewardIndex";
inline constexpr int CurrentRewardIndexDefault = 1;

inline constexpr std::string_view Sound = "Sound";  // 1 effects on, 0 off
inline constexpr int SoundDefault = 1;
inline constexpr std::string_view Music = "Music";  // 1 music on, 0 off
inline constexpr int MusicDefault = 1;

// 1 turns rain and thunder off. Nothing writes it.
inline constexpr std::string_view RainOff = "RAINOFF";
inline constexpr int RainOffDefault = 0;

// 0-based level of the spline race's level switcher (GameManager).
inline constexpr std::string_view SplineLevel = "level";
inline constexpr int SplineLevelDefault = 0;

// ---- resets ----

// Written 0, in this order, first thing whenever the main menu starts.
inline constexpr std::array<std::string_view, 9> ResetByMainMenu = {
    FrontRightFlag, FrontLeftFlag, BackRightFlag, BackLeftFlag, FreeMode,
    OnceCollided,   Check,         LevelsMode,    LevelsTallyHub,
};

// Written 0 whenever a gameplay scene's LevelManager starts; the second group after it has read
// the three current-level keys.
inline constexpr std::array<std::string_view, 4> ResetByLevelStart = {StopRace, StartRace, Loose, Win};
inline constexpr std::array<std::string_view, 2> ResetByLevelStartAfterLevelRead = {FirstTimeComplete,
                                                                                    FirstTimeFail};

// LevelManager.ClearAllStoreData writes these and touches nothing else.
inline constexpr int CurrentLevelAfterProfileReset = 1;
inline constexpr int UnlockedLevelsAfterProfileReset = 1;
inline constexpr int CoinsAfterProfileReset = 1;

// Every fixed key (the "CarLock" family aside).
inline constexpr auto AllFixed = std::to_array<std::string_view>({
    Coins, CurrentLevel, UnlockedLevels, DifficultCurrentLevel, DifficultUnlockedLevels,
    MultiplayerCurrentLevel, MultiplayerUnlockedLevels, FreeStuntMode, SkipAllow,
    Mode, LevelsMode, FreeMode,
    HasShownWarning, LevelsTallyHub, FirstTimeComplete, FirstTimeFail, Check, OnceCollided,
    StartRace, StopRace, Loose, Win,
    CurrentCar, CustomizationCurrentCar, FrontLeftFlag, FrontRightFlag, BackLeftFlag, BackRightFlag,
    WhichSideFlag, TailSticker, LeftWing, RightWing,
    PrizeCars[0].unlocked, PrizeCars[0].marker, PrizeCars[1].unlocked, PrizeCars[1].marker,
    PrizeCars[2].unlocked, PrizeCars[2].marker, PrizeCars[3].unlocked, PrizeCars[3].marker,
    CurrentRewardIndex, Sound, Music, RainOff, SplineLevel,
});

}  // namespace st::keys
