/*
 * Runs the main menu by keeping the player's choices in PrefStore and reading them back when
 * gameplay is loaded. Start zeroes a group of saved flags, then sets up the panels, coins and
 * locks. A level button goes through OpenModeLevel, which saves the level and the mode but loads
 * no scene; LoadGameplay later turns the saved mode into a scene, so the choice has to be saved
 * before it runs. Sound and ads come from separate singletons that may be absent, so their
 * pointers are checked before use.
 */
#include "menu/MainManager.h"

#include "audio_env/SoundManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tweens.h"
#include "services/AdsManager.h"
#include "shell/Coins.h"
#include "shell/GameMode.h"
#include "shell/ModeRules.h"
#include "shell/LevelsMode.h"
#include "shell/PrefKeys.h"
#include "shell/SceneId.h"

namespace st {

Ref<MainManager> MainManager::instance;

// The counters coins, ul, dul and dul1 are registered like the links, but Start overwrites them
// from the saved values, so a number loaded into them earlier does not last.
ST_COMPONENT(MainManager) {
    t.Field("coinsText", &MainManager::coinsText);
    t.Field("coinsTextGarage", &MainManager::coinsTextGarage);
    t.Field("MainPanel", &MainManager::MainPanel);
    t.Field("LevelsPanel", &MainManager::LevelsPanel);
    t.Field("QuitPanel", &MainManager::QuitPanel);
    t.Field("SettingsPanel", &MainManager::SettingsPanel);
    t.Field("DifficultyWarningPanel", &MainManager::DifficultyWarningPanel);
    t.Field("LoadingPanel", &MainManager::LoadingPanel);
    t.Field("LoadingBar", &MainManager::LoadingBar);
    t.Field("LevelLocks", &MainManager::LevelLocks);
    t.Field("DifficultLevelLocks", &MainManager::DifficultLevelLocks);
    t.Field("MultiplayerLevelLocks", &MainManager::MultiplayerLevelLocks);
    t.Field("ul", &MainManager::ul);
    t.Field("dul", &MainManager::dul);
    t.Field("dul1", &MainManager::dul1);
    t.Field("music1", &MainManager::music1);
    t.Field("music1btnon", &MainManager::music1btnon);
    t.Field("music1btnoff", &MainManager::music1btnoff);
    t.Field("coins", &MainManager::coins);
    t.Field("FreeRide", &MainManager::FreeRide);
    t.Method("RefreshCoins", &MainManager::RefreshCoins);
    t.Method("GiveCoins", &MainManager::GiveCoins);
    t.Method("UnlockLevels", &MainManager::UnlockLevels);
    t.Method("ShowMainPanel", &MainManager::ShowMainPanel);
    t.Method("ShowLevelsPanel", &MainManager::ShowLevelsPanel);
    t.Method("ShowQuitPanel", &MainManager::ShowQuitPanel);
    t.Method("ShowSettingsPanel", &MainManager::ShowSettingsPanel);
    t.Method("ShowDifficultyWarningPanel", &MainManager::ShowDifficultyWarningPanel);
    t.Method("SelectCar", &MainManager::SelectCar);
    t.Method("OpenLevel", &MainManager::OpenLevel);
    t.Method("OpenDifficultLevel", &MainManager::OpenDifficultLevel);
    t.Method("OpenMultiplayerLevel", &MainManager::OpenMultiplayerLevel);
    t.Method("OpenFreeStuntModeLevel", &MainManager::OpenFreeStuntModeLevel);
    t.Method("LoadGameplay", &MainManager::LoadGameplay);
    t.Method("NowLoadScene", &MainManager::NowLoadScene);
    t.Method("NowLoadMultiplayerScene", &MainManager::NowLoadMultiplayerScene);
    t.Method("OpenCampaign", &MainManager::OpenCampaign);
    t.Method("ShowSplashInterstitital", &MainManager::ShowSplashInterstitital);
    t.Method("OpenLink", &MainManager::OpenLink);
    t.Method("ExitGame", &MainManager::ExitGame);
}

namespace {

// Null while no ads manager exists, so callers test the result before using it.
AdsManager* ads() { return AdsManager::Instance.get(); }

// Hides the locks of levels 1..unlocked; never reads past the list.
void openLocks(const std::vector<Ref<GameObject>>& locks, int unlocked) {
    // Level n has its lock at index n - 1. With 5 unlocked, indexes 0 to 4 are hidden; with 20
    // unlocked and 15 locks, the loop stops after 15. Zero or a negative count hides nothing.
    const int n = std::min<int>(unlocked, static_cast<int>(locks.size()));
    for (int i = 0; i < n; ++i) SetActive(locks[static_cast<size_t>(i)], false);
}
}  // namespace

void MainManager::Awake() { instance = this; }

void MainManager::OnDestroy() {
    // Another menu's Awake may already have taken over the instance, and clearing it without this
    // test would drop the newer one.
    if (instance == this) instance = nullptr;
}

void MainManager::PlaySound(SoundEffect e) {
    if (SoundManager* s = SoundManager::instance.get()) s->Play(e);
}

void MainManager::Start() {
    // These flags live in the saved prefs, so they outlast a scene change and must be zeroed on
    // each menu start. Zeroing LevelsTallyHub lets ShowLevelsPanel log its event again on this
    // visit.
    for (std::string_view key : {keys::FrontRightFlag, keys::FrontLeftFlag, keys::BackRightFlag, keys::BackLeftFlag,
                                 keys::FreeMode, keys::OnceCollided, keys::Check, keys::LevelsMode,
                                 keys::LevelsTallyHub})
        PrefStore::SetInt(key, 0);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    SetActive(music1, true);
    SetActive(music1btnon, true);
    SetActive(music1btnoff, false);
    // The time scale is set back to 1 so that a value left by an earlier scene does not carry into
    // the menu.
    Time::SetTimeScale(1);
    Application::SetTargetFrameRate(60);
    SetActive(MainPanel, true);
    SetActive(LevelsPanel, false);
    SetActive(QuitPanel, false);
    SetActive(DifficultyWarningPanel, false);
    RefreshCoins();
    UnlockLevels();
    Log::Info("Multiplayer" + std::to_string(PrefStore::GetInt(keys::DifficultUnlockedLevels,
                                                               keys::DifficultUnlockedLevelsDefaultInMenuDebugLine)));
    if (AdsManager* a = ads()) {
        a->LogEvent("user_at_main_menu");
        // The quit panel, which shows the rectangle banner while open, has just been closed, so
        // the banner is hidden with it.
        a->HideRectBannerAd();
    }
}

// The saved balance is the source and the coins field is a copy of it. Code that changes the
// balance has to call this afterwards, or both labels keep the old number.
void MainManager::RefreshCoins() {
    coins = PrefStore::GetInt(keys::Coins, keys::CoinsDefaultInMenu);
    const std::string text = std::to_string(coins);
    if (Text* t = coinsText.get()) t->text = text;
    if (Text* t = coinsTextGarage.get()) t->text = text;
}

void MainManager::GiveCoins(int tempCoins) {
    // The default passed here is the one RefreshCoins reads with, so a profile with no saved
    // balance starts from the same number in both places.
    AddCoins(tempCoins, keys::CoinsDefaultInMenu);
    RefreshCoins();
}

// Locks are only ever hidden here, and FreeRide is only ever enabled. Calling this again after
// progress opens more levels, but lower saved counts would not close anything again until the
// scene is set up anew.
void MainManager::UnlockLevels() {
    ul = PrefStore::GetInt(keys::UnlockedLevels, keys::UnlockedLevelsDefault);
    openLocks(LevelLocks, ul);
    dul = PrefStore::GetInt(keys::DifficultUnlockedLevels, keys::DifficultUnlockedLevelsDefault);
    openLocks(DifficultLevelLocks, dul);
    dul1 = PrefStore::GetInt(keys::MultiplayerUnlockedLevels, keys::MultiplayerUnlockedLevelsDefault);
    openLocks(MultiplayerLevelLocks, dul1);
    // All three modes must reach their thresholds together: 15, 10 and 12 enable the button, while
    // 15, 9 and 12 leave it as it was.
    if (ul >= 15 && dul1 >= 10 && dul >= 12)
        if (Button* b = FreeRide.get()) b->interactable = true;
}

void MainManager::ShowMainPanel(bool show) {
    SetActive(MainPanel, show);
    PlaySound(show ? SoundEffect::PanelOpened : SoundEffect::PanelClosed);
}

void MainManager::ShowLevelsPanel(bool show) {
    SetActive(LevelsPanel, show);
    // The event is logged on the first opening after Start zeroed the flag. Closing and reopening
    // the panel finds 1 and logs nothing more.
    if (show && PrefStore::GetInt(keys::LevelsTallyHub, keys::GuardDefault) == 0) {
        if (AdsManager* a = ads()) a->LogEvent("user_at_levels_panel");
        PrefStore::SetInt(keys::LevelsTallyHub, 1);
    }
    PlaySound(show ? SoundEffect::PanelOpened : SoundEffect::PanelClosed);
}

void MainManager::ShowQuitPanel(bool show) {
    SetActive(QuitPanel, show);
    AdsManager* a = ads();
    if (!a) return;
    a->LogEvent("user_at_quit_panel");
    if (show) {
        PlaySound(SoundEffect::PanelOpened);
        a->ShowRectBannerAd();
        a->ShowInterstitialAd();
    } else {
        PlaySound(SoundEffect::PanelClosed);
        a->HideRectBannerAd();
    }
}

void MainManager::ShowSettingsPanel(bool show) {
    SetActive(SettingsPanel, show);
    AdsManager* a = ads();
    if (!a) return;
    a->LogEvent("user_at_settings_panel");
    if (show) {
        PlaySound(SoundEffect::PanelOpened);
        a->ShowRectBannerAd();
    } else {
        PlaySound(SoundEffect::PanelClosed);
        a->HideRectBannerAd();
    }
}

// Hiding always works, but showing works once per saved profile: the flag is stored before the
// panel appears, and nothing in this class resets it.
void MainManager::ShowDifficultyWarningPanel(bool show) {
    if (!show) {
        SetActive(DifficultyWarningPanel, false);
        return;
    }
    if (PrefStore::GetInt(keys::HasShownWarning, keys::GuardDefault) != 0) return;
    PrefStore::SetInt(keys::HasShownWarning, 1);
    SetActive(DifficultyWarningPanel, true);
}

void MainManager::SelectCar(int i) {
    PrefStore::SetInt(keys::CurrentCar, i);
    // The event name ends in the car's index, so SelectCar(2) logs user_select_car_2.
    if (AdsManager* a = ads()) a->LogEvent("user_select_car_" + std::to_string(i));
}

void MainManager::OpenLevel(int i) { OpenModeLevel(GameMode::Levels, i); }
void MainManager::OpenDifficultLevel(int i) { OpenModeLevel(GameMode::Difficult, i); }
void MainManager::OpenMultiplayerLevel(int i) { OpenModeLevel(GameMode::Race, i); }
void MainManager::OpenFreeStuntModeLevel(int i) { OpenModeLevel(GameMode::FreeStunt, i); }

// Shared by the four level buttons. OpenDifficultLevel(3) stores 3 under the difficult mode's own
// level key and that mode's number under keys::Mode. Each mode therefore remembers its own last
// level, while the single Mode key says which of them LoadGameplay will start.
void MainManager::OpenModeLevel(GameMode mode, int i) {
    const ModeRules& r = RulesFor(mode);
    PrefStore::SetInt(r.levelKey, i);
    PlaySound(SoundEffect::LevelOpened);
    PrefStore::SetInt(keys::Mode, static_cast<int>(mode));
    if (AdsManager* a = ads()) {
        // The free stunt mode has no level list, and its event names no level.
        a->LogEvent(std::string(r.analyticsPrefix) + (r.playsLevels ? "click_level_" + std::to_string(i) : "click_level"));
        a->ShowInterstitialAd();
    }
}

void MainManager::LoadGameplay() {
    Image* bar = LoadingBar.get();
    // The bar is emptied before the panel is shown, so a fill left from before does not flash up.
    if (bar) bar->SetFillAmount(0);
    SetActive(LoadingPanel, true);
    // With no mode chosen (a fresh profile, nothing picked yet) the button plays level 1 of
    // the mode on show rather than leaving the loading panel up for good.
    const ModeRules* rules = RulesFor(PrefStore::GetInt(keys::Mode, keys::ModeDefaultInLoadGameplay));
    // The lookup by number gives null for a value that is no mode. Choosing a first level also
    // saves it, so the gameplay scene finds the same mode and level in the prefs as this lookup
    // does.
    if (!rules) rules = RulesFor(ChooseFirstLevelOfShownMode());
    const int scene = rules ? +rules->scene : +SceneId::LevelsGameplay;
    // The load may run only when the tween completes, so the callback holds a Ref and checks it: a
    // menu destroyed in the meantime loads nothing.
    Ref<MainManager> self = this;
    auto finish = [self, scene] {
        if (self.get()) SceneManager::LoadScene(scene);
    };
    // Without a bar there is no tween to wait for, so the scene loads at once.
    if (!bar) {
        finish();
        return;
    }
    Tweens::Fill(*bar, 0.7f, 1.0f).OnComplete(finish);
}

// Saves the same two keys as OpenModeLevel, but without its sound, event or interstitial. A
// shown-mode value that matches no case falls back to the Levels mode.
int MainManager::ChooseFirstLevelOfShownMode() {
    GameMode mode = GameMode::Levels;
    switch (PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault)) {
        case static_cast<int>(LevelsMode::Difficult): mode = GameMode::Difficult; break;
        case static_cast<int>(LevelsMode::FreeStunt): mode = GameMode::FreeStunt; break;
        case static_cast<int>(LevelsMode::Race): mode = GameMode::Race; break;
        default: break;
    }
    Log::Info("no level chosen yet: level 1 of the shown mode (" + std::to_string(static_cast<int>(mode)) + ")");
    PrefStore::SetInt(RulesFor(mode).levelKey, 1);
    PrefStore::SetInt(keys::Mode, static_cast<int>(mode));
    return static_cast<int>(mode);
}

// These three loaders go straight to a fixed scene: they neither read the saved mode nor show the
// loading panel.
void MainManager::NowLoadScene() { SceneManager::LoadScene(+SceneId::LevelsGameplay); }
void MainManager::NowLoadMultiplayerScene() { SceneManager::LoadScene(+SceneId::RaceGameplay); }
void MainManager::OpenCampaign() { SceneManager::LoadScene(+SceneId::FreeStuntGameplay); }

void MainManager::ShowSplashInterstitital() {
    if (AdsManager* a = ads()) a->ShowInterstitialAd();
}

void MainManager::OpenLink(const std::string& link) { Application::OpenURL(link); }

void MainManager::ExitGame() { Application::Quit(); }

}  // namespace st
