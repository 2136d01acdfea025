/*
 * Runs a level from loading to its end. Awake publishes the instance and binds the reward hooks,
 * Start reads the mode and level from the preferences, sets the level up and calls StartGame. A
 * level ends through LevelClear, which pays the reward and leads by fade and finish flight to
 * AnimationsManager, or through LevelFailed, which revives the car, offers a revive or shows the
 * failed panel. The next level is reached by raising the stored number and reloading the scene, so
 * cl and dcl are working copies of the preferences.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "audio_env/SoundManager.h"
#include "level/AnimationsManager.h"
#include "level/GhostCar.h"
#include "level/StartUpCamera.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"
#include "platform/prefs/PrefStore.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/DrivingButtons.h"
#include "platform/vehicle/VehicleRegistry.h"
#include "services/AdsManager.h"
#include "services/RewardHooks.h"
#include "shell/Coins.h"
#include "shell/PrefKeys.h"
#include "shell/LevelsMode.h"
#include "shell/ModeRules.h"
#include "shell/SceneId.h"
#include "track/CheckPointManager.h"
#include "vehicle/CarManager.h"
#include "vehicle/LookAt.h"

namespace st {

Ref<LevelManager> LevelManager::instance;
bool LevelManager::canGoReverseNow = false;
bool LevelManager::isStuck = false;

ST_COMPONENT(LevelManager) {
    t.Order(-40);  // after the car manager has chosen the car (it must start first)
    t.Field("coinsCollected", &LevelManager::coinsCollected);
    t.Field("cl", &LevelManager::cl);
    t.Field("dcl", &LevelManager::dcl);
    t.Field("failedCount", &LevelManager::failedCount);
    t.Field("mode", &LevelManager::mode);
    t.Field("chances", &LevelManager::chances);
    t.Field("levelCleared", &LevelManager::levelCleared);
    t.Field("isOpenWorld", &LevelManager::isOpenWorld);
    t.Field("isGameStarted", &LevelManager::isGameStarted);
    t.Field("hasSkippedLevel", &LevelManager::hasSkippedLevel);
    t.Field("hasGotextraBonusLevel", &LevelManager::hasGotextraBonusLevel);
    t.Field("CurrentLevelText", &LevelManager::CurrentLevelText);
    t.Field("AirTimeBonusText", &LevelManager::AirTimeBonusText);
    t.Field("AirTimeText", &LevelManager::AirTimeText);
    t.Field("CoinsCollected", &LevelManager::CoinsCollected);
    t.Field("Airtimebonustext", &LevelManager::Airtimebonustext);
    t.Field("totalcoinsearned", &LevelManager::totalcoinsearned);
    t.Field("coinsCollectedText", &LevelManager::coinsCollectedText);
    t.Field("loadingBar", &LevelManager::loadingBar);
    t.Field("randomImage", &LevelManager::randomImage);
    t.Field("blackFade", &LevelManager::blackFade);
    t.Field("dancingCharacter", &LevelManager::dancingCharacter);
    t.Field("PlayerTransform", &LevelManager::PlayerTransform);
    t.Field("AllAudioSource", &LevelManager::AllAudioSource);
    t.Field("ConfettiParticles", &LevelManager::ConfettiParticles);
    t.Field("canvas", &LevelManager::canvas);
    t.Field("PausePanel", &LevelManager::PausePanel);
    t.Field("LevelClearPanel", &LevelManager::LevelClearPanel);
    t.Field("LevelFailedPanel", &LevelManager::LevelFailedPanel);
    t.Field("LoadingPanel", &LevelManager::LoadingPanel);
    t.Field("gamePlayPanel", &LevelManager::gamePlayPanel);
    t.Field("SkipCutSceneButton", &LevelManager::SkipCutSceneButton);
    t.Field("RevivePrompt", &LevelManager::RevivePrompt);
    t.Field("DrivingCamera", &LevelManager::DrivingCamera);
    t.Field("DrivingCanvas", &LevelManager::DrivingCanvas);
    t.Field("coinsPickupParticle", &LevelManager::coinsPickupParticle);
    t.Field("levels", &LevelManager::levels);
    t.Field("endPoints", &LevelManager::endPoints);
    t.Field("endPointCameras", &LevelManager::endPointCameras);
    t.Field("dlevels", &LevelManager::dlevels);
    t.Field("dendPoints", &LevelManager::dendPoints);
    t.Field("dendPointCameras", &LevelManager::dendPointCameras);
    t.Field("levelprogressbuttons", &LevelManager::levelprogressbuttons);
    t.Field("DrivingCameraComponent", &LevelManager::DrivingCameraComponent);
    t.Field("playerFollowTargetScript", &LevelManager::playerFollowTargetScript);
    t.Field("checkpointImage", &LevelManager::checkpointImage);
    t.Field("Reward3xButton", &LevelManager::Reward3xButton);
    t.Field("racePedal", &LevelManager::racePedal);
    t.Field("HandBrakeTransform", &LevelManager::HandBrakeTransform);
    t.Field("mainCamera", &LevelManager::mainCamera);
    t.Field("jumpControls", &LevelManager::jumpControls);
    t.Field("levelfailedanimation", &LevelManager::levelfailedanimation);
    t.Field("normallevelscount", &LevelManager::normallevelscount);
    t.Field("difficultlevelscount", &LevelManager::difficultlevelscount);
    t.Field("myskipbtn", &LevelManager::myskipbtn);
    t.Field("levelskipbuttons", &LevelManager::levelskipbuttons);
    t.Field("revivecount", &LevelManager::revivecount);
    t.Method("StartGame", &LevelManager::StartGame);
    t.Method("SetLevelSettings", &LevelManager::SetLevelSettings);
    t.Method("Resumenewforstartup", &LevelManager::Resumenewforstartup);
    t.Method("mysoundsallon", &LevelManager::mysoundsallon);
    t.Method("DeactvateLoadingPanel", &LevelManager::DeactvateLoadingPanel);
    t.Method("setIsGmeStarted", &LevelManager::setIsGmeStarted);
    t.Method("SetDrivingCamera", &LevelManager::SetDrivingCamera);
    t.Method("Pause", &LevelManager::Pause);
    t.Method("Resume", &LevelManager::Resume);
    t.Method("Home", &LevelManager::Home);
    t.Method("ReloadScene", &LevelManager::ReloadScene);
    t.Method("NextLevel", &LevelManager::NextLevel);
    t.Method("ResetCar", &LevelManager::ResetCar);
    t.Method("RacePedal", &LevelManager::RacePedal);
    t.Method("HandBrakeEvent", &LevelManager::HandBrakeEvent);
    t.Method("SetCount", &LevelManager::SetCount);
    t.Method("ClearAllStoreData", &LevelManager::ClearAllStoreData);
    t.Method("SkipOpening", &LevelManager::SkipOpening);
    t.Method("SkipCutScene", &LevelManager::SkipCutScene);
    t.Method("LevelClear", &LevelManager::LevelClear);
    t.Method("LevelFailed", &LevelManager::LevelFailed);
    t.Method("levelfailedanimationwaiting", &LevelManager::levelfailedanimationwaiting);
    t.Method("levelfailedanimationonrevive", &LevelManager::levelfailedanimationonrevive);
    t.Method("CancelledRevive", &LevelManager::CancelledRevive);
    t.Method("DisableFollowScript", &LevelManager::DisableFollowScript);
    t.Method("UnlockNextLevel", &LevelManager::UnlockNextLevel);
    t.Method("GiveLevelClearReward", &LevelManager::GiveLevelClearReward);
    t.Method("SkipLevel", &LevelManager::SkipLevel);
    t.Method("_SkipLevel", &LevelManager::_SkipLevel);
    t.Method("Get3TimesClearReward", &LevelManager::Get3TimesClearReward);
    t.Method("_Get3TimesClearReward", &LevelManager::_Get3TimesClearReward);
}

namespace {
// Null in a scene without ads, so callers test it and carry on without advertising or events.
AdsManager* ads() { return AdsManager::Instance.get(); }
// A mode without rules gets no jump help.
bool stuckJumpHelp(int mode) {
    const ModeRules* r = RulesFor(mode);
    return r && r->stuckJumpHelp;
}
GameObject* musicObject() {
    SoundManager* s = SoundManager::instance.get();
    return s ? s->music.get() : nullptr;
}
// The level's own audio switches: off whenever it likes, on again only where the player has
// not switched that off in the settings.
void switchAudio(GameObject* carrier, bool on) {
    if (carrier) carrier->SetActive(on && SoundManager::MaySwitchOn(carrier));
}
void setMusic(bool on) { switchAudio(musicObject(), on); }
// Looked up afresh on each use, since the manager and its vehicle can come and go with the scene.
VehicleController* playerVehicle() {
    CarManager* cm = CarManager::instance.get();
    return cm ? cm->activePlayerVehicle.get() : nullptr;
}
// The finish camera's optional LookAt: one on an active object if there is one.
LookAt* FirstLookAt() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    if (LookAt* look = rt->FindObjectOfType<LookAt>()) return look;
    return rt->FindObjectOfType<LookAt>(true);
}
void logEvent(const std::string& name) {
    if (AdsManager* a = ads()) a->LogEvent(name);
}
std::string where(const Component& c) { return "LevelManager on \"" + c.gameObject().path() + "\""; }
// Entry `level` - 1 of a per-level array, or null (logged) when the scene has none for it.
GameObject* LevelEntry(const Component& owner, const std::vector<Ref<GameObject>>& list, int level,
                       const char* field) {
    // Levels count from 1 and the list from 0: level 3 reads index 2. A slot that exists but is
    // unset falls through to the same warning as a level out of range.
    if (level >= 1 && static_cast<size_t>(level) <= list.size())
        if (GameObject* g = list[static_cast<size_t>(level - 1)].get()) return g;
    Log::Warning(where(owner) + ": " + field + " has no entry for level " + std::to_string(level) + " (" +
                 std::to_string(list.size()) + " set); skipped");
    return nullptr;
}
// A float in the fewest digits that read back as it, never in exponent form ("150", "12.5",
// "1000000").
std::string ShortestDecimal(float v) {
    char buf[64];  // the widest float in fixed form has 39 digits before the point
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::to_string(v);
}
// Shows `level` of a mode; returns the level number after clamping to the level roots.
int showLevel(std::vector<Ref<GameObject>>& roots, int level) {
    // Hiding the whole list first leaves a single root visible, whatever the scene had switched
    // on.
    for (auto& r : roots) SetActive(r, false);
    if (roots.empty()) return level;
    // With 10 roots, a stored level of 12 shows root 9 and returns 10. An empty list has returned
    // above, since clamp needs an upper bound of at least 1.
    const int clamped = std::clamp(level, 1, static_cast<int>(roots.size()));
    SetActive(roots[static_cast<size_t>(clamped - 1)], true);
    return clamped;
}
}  // namespace

void LevelManager::Awake() {
    SetActive(LoadingPanel, true);
    SetActive(ConfettiParticles, true);
    instance = this;
    // SkipLevel and Get3TimesClearReward just ask for a video. The methods that pay out are
    // reached through these two hooks, which OnDestroy releases again.
    RewardHooks::skipLevel.Bind(*this, &LevelManager::_SkipLevel);
    RewardHooks::get3TimesClearReward.Bind(*this, &LevelManager::_Get3TimesClearReward);
    isGameStarted = false;
    coinsCollected = 0;
    if (Image* bar = loadingBar.get()) {
        // The tween may finish after this manager is gone, so the callback holds a Ref and tests
        // it instead of capturing `this`.
        Ref<LevelManager> self = this;
        Tweens::Fill(*bar, 1, 0.25f).OnComplete([self] {
            if (LevelManager* m = self.get()) m->DeactvateLoadingPanel();
        });
    }
}

void LevelManager::OnDestroy() {
    // After a scene change another manager may own the pointer already, and that one must stay.
    if (instance == this) instance = nullptr;
    RewardHooks::skipLevel.Unbind(this);
    RewardHooks::get3TimesClearReward.Unbind(this);
}

void LevelManager::PlaySound(SoundEffect e) {
    if (SoundManager* s = SoundManager::instance.get()) s->Play(e);
}

void LevelManager::Start() {
    // The four race flags start each level at 0, so no result of the previous race carries over.
    for (auto key : {keys::StopRace, keys::StartRace, keys::Loose, keys::Win}) PrefStore::SetInt(key, 0);
    // A stored 1 means the single skip has been spent, so its buttons are hidden from the start.
    if (PrefStore::GetInt(keys::SkipAllow, keys::SkipAllowDefault) == 1) HideSkipButtons();
    // These two are copies for the event names here and in Pause. The level that is really shown
    // is held in cl or dcl.
    normallevelscount = PrefStore::GetInt(keys::CurrentLevel, keys::CurrentLevelDefault);
    difficultlevelscount = PrefStore::GetInt(keys::DifficultCurrentLevel, keys::DifficultCurrentLevelDefault);
    PrefStore::SetInt(keys::FirstTimeComplete, 0);
    PrefStore::SetInt(keys::FirstTimeFail, 0);
    if (AdsManager* a = ads()) {
        switch (PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault)) {
            case 0: a->LogEvent("user_1mode_start_level_" + std::to_string(normallevelscount)); break;
            case 1: a->LogEvent("user_2mode_start_level_" + std::to_string(difficultlevelscount)); break;
            case 2: a->LogEvent("user_3mode_start" + std::to_string(difficultlevelscount)); break;
            default: break;
        }
    }
    // Read once per scene; the later rule lookups use this field, so it has to be set before
    // SetLevelSettings and StartGame run.
    mode = PrefStore::GetInt(keys::Mode, keys::ModeDefaultInLevelStart);
    hasSkippedLevel = false;
    hasGotextraBonusLevel = false;
    Application::SetTargetFrameRate(60);
    // An open world has no level to choose: SetLevelSettings is skipped, so no level root, gravity
    // or level counter is set here.
    if (isOpenWorld) {
        SetActive(DrivingCamera, true);
        SetActive(canvas, true);
        SetActive(DrivingCanvas, true);
        if (ChaseCamera* c = mainCamera.get()) c->SetEnabled(true);
        Time::SetTimeScale(1);
        Resumenewforstartup();
    } else {
        SetActive(DrivingCamera, false);
        SetActive(canvas, true);
        SetActive(DrivingCanvas, false);
        SetActive(LevelClearPanel, false);
        // Has to come before StartGame, so that the level root, gravity and counters are in place
        // when the car is released.
        SetLevelSettings();
        if (ChaseCamera* c = mainCamera.get()) c->SetEnabled(true);
        levelCleared = false;
        Resumenewforstartup();
        Time::SetTimeScale(1);
        if (Button* b = Reward3xButton.get()) b->interactable = true;
        failedCount = 0;
        SetActive(RevivePrompt, false);
    }
    // A mode with a chance count of 0 keeps the value set in the scene.
    if (const ModeRules* r = RulesFor(mode); r && r->chances > 0) chances = r->chances;
    if (AdsManager* a = ads()) a->HideRectBannerAd();
    StartGame();
}

void LevelManager::SetLevelSettings() {
    // Every level but the low-gravity ones runs with the normal gravity, even after one of
    // those was played earlier in the run.
    Physics::SetGravity(Vec3(0, -9.81f, 0));
    int tweakLevel = 0;
    bool lastLevel = true;  // a mode without a level list has no next level
    if (const ModeRules* r = RulesFor(mode); r && r->playsLevels) {
        const bool hardSet = r->levels == LevelSet::Difficult;
        // A reference, so the assignments below land directly in dcl or cl, the counters the
        // finish sequence reads.
        int& counter = hardSet ? dcl : cl;
        counter = PrefStore::GetInt(r->levelKey, r->levelKeyDefault);
        if (Text* t = CurrentLevelText.get()) t->text = std::to_string(counter);
        // The clamped number is kept, so that the counter agrees with the root on screen.
        counter = showLevel(hardSet ? dlevels : levels, counter);
        // Stays 0 for modes without tweaks, which matches none of the level checks below.
        if (r->levelTweaks) tweakLevel = counter;
        // Only the set being played counts: the race scene has no difficult levels at all.
        lastLevel = counter == static_cast<int>((hardSet ? dlevels : levels).size());
    }
    Camera* cam = DrivingCameraComponent.get();
    // Level 2 draws out to 400 units and level 8 to 800, while levels 6 and 7 pull at 7 instead of
    // 9.81, about 71 percent of normal gravity.
    if (tweakLevel == 2 && cam) cam->farClipPlane = 400;
    if (tweakLevel == 6 || tweakLevel == 7) Physics::SetGravity(Vec3(0, -7, 0));
    if (tweakLevel == 8 && cam) cam->farClipPlane = 800;
    // On level 10 of 10 there is nothing to go on to, so the next-level buttons disappear.
    if (lastLevel)
        for (auto& b : levelprogressbuttons) SetActive(b, false);
}

// Hands the level to the player: camera and controls come on, physics takes over the car, and the
// countdown sound and ghost recording begin. isGameStarted follows two seconds later, so code that
// waits for it does not react to the first moments.
void LevelManager::StartGame() {
    SetActive(DrivingCamera, true);
    SetActive(gamePlayPanel, true);
    SetActive(SkipCutSceneButton, false);
    // A kinematic body ignores forces, so the car could not drive until this is cleared.
    if (CarManager* cm = CarManager::instance.get())
        if (Rigidbody* body = cm->playerRigidBody.get()) body->SetIsKinematic(false);
    SetActive(DrivingCanvas, true);
    Time::SetTimeScale(1);
    // The countdown presenter plays the go sound when the scene has one; the best run's ghost
    // sets off with the player.
    if (Runtime* rt = Runtime::current()) {
        if (StartUpCamera* countdown = rt->FindObjectOfType<StartUpCamera>()) countdown->PlayGoSound();
        // Begin ignores a call while it is recording, so a repeated StartGame does not restart the
        // ghost's clock.
        if (GhostCar* ghost = rt->FindObjectOfType<GhostCar>()) ghost->Begin();
    }
    // The two-second fade doubles as the timer for the start flag; without the image a plain
    // Invoke keeps the same delay.
    if (Image* img = randomImage.get()) {
        Ref<LevelManager> self = this;
        Tweens::Fade(*img, 1, 2).OnComplete([self] {
            if (LevelManager* m = self.get()) m->setIsGmeStarted();
        });
    } else {
        Invoke("setIsGmeStarted", 2);
    }
}

// Opens the level in silence: both sound carriers go off now and mysoundsallon brings them back
// after 8 seconds.
void LevelManager::Resumenewforstartup() {
    Time::SetTimeScale(1);
    SetActive(AllAudioSource, false);
    setMusic(false);
    Invoke("mysoundsallon", 8);
    if (AdsManager* a = ads()) a->HideRectBannerAd();
}

// Goes through switchAudio, so a sound the player has turned off in the settings stays off.
void LevelManager::mysoundsallon() {
    switchAudio(AllAudioSource.get(), true);
    setMusic(true);
}

void LevelManager::DeactvateLoadingPanel() { SetActive(LoadingPanel, false); }
void LevelManager::setIsGmeStarted() { isGameStarted = true; }
void LevelManager::SetDrivingCamera() {
    SetActive(DrivingCanvas, true);
    SetActive(DrivingCamera, true);
}

void LevelManager::Update() {
    VehicleController* car = playerVehicle();
    // Repeated on every frame after the clear, so that input arriving in between cannot take the
    // car back. Vehicle and on-screen buttons are set to the same state: no gas, full brake,
    // steering left.
    if (levelCleared) {
        if (VehicleController* active = VehicleRegistry::activePlayerVehicle()) {
            active->SetGas(0);
            active->SetBrake(1);
            active->SetSteer(-1);
        }
        SetActive(DrivingCanvas, false);
        if (CarManager* cm = CarManager::instance.get()) cm->SetBrakeLights(true);
        if (DrivingButtons* db = DrivingButtons::instance()) {
            db->gasPressed = false;
            db->rightPressed = false;
            db->brakePressed = true;
            db->leftPressed = true;
        }
    }
    // One wheel off the ground is enough to set isStuck, and it takes contact on every wheel to
    // clear it. The jump controls appear below speed 1 and vanish above 2, and the gap between the
    // two keeps them from flickering.
    if (stuckJumpHelp(mode) && car) {
        bool all = true;
        for (int w = 0; w < VehicleController::WheelCount; ++w)
            all = all && car->isGrounded(static_cast<VehicleController::Wheel>(w));
        if (all) {
            isStuck = false;
            if (car->currentSpeed > 2) SetActive(jumpControls, false);
        } else {
            isStuck = true;
        }
    }
}

void LevelManager::RacePedal(bool can) {
    // True moves the pedal to its offset position in 0.25 seconds, false returns it in 0.15.
    if (RectTransform* r = racePedal.get()) Tweens::AnchorPos(*r, can ? Vec2(-10, -14) : Vec2(0, 0), can ? 0.25f : 0.15f);
    // Each call with true adds 0.0005 to the nitro bar, so filling it from empty takes about 2000
    // calls.
    if (can)
        if (CarManager* cm = CarManager::instance.get())
            if (Image* g = cm->NosFillImage.get()) g->SetFillAmount(g->fillAmount() + 0.0005f);
    VehicleController* car = playerVehicle();
    // A first look at whether the car is stuck. The coroutine looks again after its wait before
    // anything is shown.
    if (stuckJumpHelp(mode) && car && car->currentSpeed < 1 && isStuck) StartCoroutine(EnableJumpButtons());
}

Routine LevelManager::EnableJumpButtons() {
    co_await WaitForSecondsRealtime(3);
    // The vehicle is fetched again because a pointer from before the wait could be stale. A car
    // that moved off or landed within the three seconds gets no jump buttons.
    VehicleController* car = playerVehicle();
    if (car && car->currentSpeed < 1 && isStuck) SetActive(jumpControls, true);
}

void LevelManager::HandBrakeEvent(bool can) {
    if (RectTransform* r = HandBrakeTransform.get())
        Tweens::AnchorPos(*r, can ? Vec2(-10, -14) : Vec2(0, 0), can ? 0.25f : 0.15f);
}

// Stops game time and sound and opens the pause panel together with the ads. Resume undoes the
// time, sound, panel and banner, so a change here usually needs its counterpart there.
void LevelManager::Pause() {
    Time::SetTimeScale(0);
    SetActive(AllAudioSource, false);
    setMusic(false);
    SetActive(PausePanel, true);
    if (AdsManager* a = ads()) {
        switch (PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault)) {
            case 0: a->LogEvent("user_1mode_pause_level_" + std::to_string(normallevelscount)); break;
            case 1: a->LogEvent("user_2mode_pause_level_" + std::to_string(difficultlevelscount)); break;
            default: break;
        }
        a->ShowRectBannerAd();
        a->ShowInterstitialAd();
    }
}

void LevelManager::Resume() {
    Time::SetTimeScale(1);
    // Unlike a direct SetActive, this respects the player's own audio settings when the sound
    // returns.
    switchAudio(AllAudioSource.get(), true);
    PlaySound(SoundEffect::GameplayButton);
    SetActive(PausePanel, false);
    setMusic(true);
    if (AdsManager* a = ads()) a->HideRectBannerAd();
}

void LevelManager::Home() {
    if (AdsManager* a = ads()) {
        a->LogEvent("user_clicked_home");
        a->HideRectBannerAd();
        a->ShowInterstitialAd();
    }
    LoadMenu();
}

// The shared way back to the menu for Home and for NextLevel after the last level. The loading
// panel goes up first because the scene loads in the background while this one is still visible.
void LevelManager::LoadMenu() {
    SetActive(LoadingPanel, true);
    SceneManager::LoadSceneAsync(+SceneId::MainMenu);
    PlaySound(SoundEffect::GameplayButton);
}

int LevelManager::LevelCount() const {
    const ModeRules* r = RulesFor(mode);
    // A mode without rules, or one not on the difficult set, is counted by the normal levels.
    return static_cast<int>(r && r->levels == LevelSet::Difficult ? dlevels.size() : levels.size());
}

void LevelManager::ReloadScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    PlaySound(SoundEffect::GameplayButton);
    if (AdsManager* a = ads()) a->LogEvent("user_reload_scene");
}

// Raises the stored level and loads the scene again, and the new manager's Start picks the number
// up. From level 4 of 10 it stores 5 and reloads; from level 10 it stores nothing and goes to the
// menu.
void LevelManager::NextLevel() {
    std::string_view key;
    if (const ModeRules* r = RulesFor(mode); r && r->playsLevels) key = r->levelKey;
    if (!key.empty()) {
        const int a = PrefStore::GetInt(key, 1);
        const int count = LevelCount();
        // With no level roots the count is 0 and gives no limit, so the number simply goes up.
        if (count > 0 && a >= count) {
            // The mode's last level: there is no level beyond it to go to (a raised number
            // would replay the last one under a number that does not exist), so the way on
            // is back to the menu.
            Log::Info("LevelManager: level " + std::to_string(a) + " is the last of its mode; back to the menu");
            LoadMenu();
        } else {
            cl = a + 1;
            PrefStore::SetInt(key, a + 1);
            PlaySound(SoundEffect::GameplayButton);
            SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
        }
    }
    if (AdsManager* a = ads()) {
        a->LogEvent("user_clicked_next_level");
        a->HideRectBannerAd();
    }
}

void LevelManager::ResetCar() {
    if (VehicleController* car = VehicleRegistry::activePlayerVehicle()) car->ResetIfOverturned();
    PlaySound(SoundEffect::GameplayButton);
}

// Writes the amount into the total after 2.1 seconds; the coroutine lets the caller go on at once.
void LevelManager::SetCount(int amount) { StartCoroutine(SetCountRoutine(amount)); }

Routine LevelManager::SetCountRoutine(int amount) {
    co_await WaitForSeconds(2.1f);
    if (Text* t = totalcoinsearned.get()) t->text = std::to_string(amount);
}

// Resets the normal level, its unlocks and the coins, the last to 1 and not 0. Other stored
// progress, such as the difficult level and the spent skip, is kept.
void LevelManager::ClearAllStoreData() {
    PrefStore::SetInt(keys::CurrentLevel, 1);
    PrefStore::SetInt(keys::UnlockedLevels, 1);
    PrefStore::SetInt(keys::Coins, 1);
}

// Skipping works by running time faster, so the scene's steps still happen in order. StartGame
// puts the scale back to 1.
void LevelManager::SkipOpening() { Time::SetTimeScale(10); }
void LevelManager::SkipCutScene() { Time::SetTimeScale(100); }

// ---- how a level ends ----

Rigidbody* LevelManager::PlayerBody() const {
    // The body on PlayerTransform is preferred, and the car manager's body is used when that
    // transform is unset or has none.
    if (Transform* t = PlayerTransform.get())
        if (Rigidbody* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    CarManager* cm = CarManager::instance.get();
    return cm ? cm->playerRigidBody.get() : nullptr;
}

// Works out the reward without paying it, so the first payment and the tripled one start from the
// same sum. With an air bonus of 12.5 and 7 coins it is 125 + 70 + 1000 = 1195.
int LevelManager::ClearReward() const {
    CarManager* cm = CarManager::instance.get();
    const double air = std::trunc(10.0 * static_cast<double>(cm ? cm->TotalAirbonus : 0.0f));
    const double reward = air + 10.0 * coinsCollected + 1000.0;
    // Limited while still a double, because converting a value outside the int range is undefined.
    return static_cast<int>(std::clamp(reward, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Ends a won level: controls and sound stop, the next level is unlocked, the reward is paid and
// the finish camera is switched on. The picture fades to black meanwhile, and DisableFollowScript
// takes over when the fade is done.
void LevelManager::LevelClear() {
    isGameStarted = false;
    // Update starts holding the brake on this flag, and GhostCar ends and stores its recording
    // when it sees it.
    levelCleared = true;
    if (ChaseCamera* c = mainCamera.get()) c->SetEnabled(false);
    SetActive(gamePlayPanel, false);
    SetActive(DrivingCanvas, false);
    SetActive(DrivingCamera, false);
    // Stops the car from shifting along X or turning about Z while it comes to rest behind the
    // fade.
    if (CarManager* cm = CarManager::instance.get())
        if (Rigidbody* body = cm->playerRigidBody.get())
            body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ);
    SetActive(AllAudioSource, false);
    PlaySound(SoundEffect::LevelClear);
    setMusic(false);
    Ref<LevelManager> self = this;
    if (Image* black = blackFade.get()) {
        // The next step moves the car and the dancer, so it waits until the screen is fully black
        // and the jump cannot be seen.
        Tweens::Fade(*black, 1, 1.5f).OnComplete([self] {
            if (LevelManager* m = self.get()) m->DisableFollowScript();
        });
    } else {
        Log::Warning(where(*this) + ": no blackFade; the finish sequence starts without the fade");
        Invoke("DisableFollowScript", 1.5f);
    }
    // Comes before the camera lookup and the event below because it reads cl or dcl again from the
    // preferences.
    UnlockNextLevel();
    GiveLevelClearReward();
    if (LookAt* look = FirstLookAt()) look->SetEnabled(true);
    // Disabled wheel colliders no longer carry or drive the car; DisableFollowScript fixes the
    // body in place later.
    if (VehicleController* car = playerVehicle())
        for (int w = 0; w < VehicleController::WheelCount; ++w)
            if (WheelCollider* wc = car->wheel(static_cast<VehicleController::Wheel>(w))) wc->SetEnabled(false);
    if (const ModeRules* r = RulesFor(mode); r && r->playsLevels) {
        const bool hardSet = r->levels == LevelSet::Difficult;
        const int level = hardSet ? dcl : cl;
        SetActive(hardSet ? LevelEntry(*this, dendPointCameras, dcl, "dendPointCameras")
                          : LevelEntry(*this, endPointCameras, cl, "endPointCameras"),
                  true);
        std::string_view prefix = r->analyticsPrefix;
        // A levels-mode clear reports as the race while the menu's last mode choice was the race.
        if (r->mode == GameMode::Levels &&
            PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefaultInClearAndAirBonus) ==
                static_cast<int>(LevelsMode::Race))
            prefix = RulesFor(GameMode::Race).analyticsPrefix;
        logEvent(std::string(prefix) + "clear_level_" + std::to_string(level));
    }
}

// Sets the finish scene behind the black screen, then lets the timeline play. The tweens are
// queued first, but the car, dancer and confetti below are in place before the picture has faded
// back in. cl and dcl must still name the cleared level, since the finish point and camera are
// looked up by them.
void LevelManager::DisableFollowScript() {
    GameObject* end = nullptr;
    GameObject* camObj = nullptr;
    const ModeRules* rules = RulesFor(mode);
    if (!rules || !rules->playsLevels) return;
    // The difficult set's finish cameras fly in faster.
    const bool hard = rules->levels == LevelSet::Difficult;
    if (hard) {
        end = LevelEntry(*this, dendPoints, dcl, "dendPoints");
        camObj = LevelEntry(*this, dendPointCameras, dcl, "dendPointCameras");
    } else {
        end = LevelEntry(*this, endPoints, cl, "endPoints");
        camObj = LevelEntry(*this, endPointCameras, cl, "endPointCameras");
    }
    // The children are read by position: 0 for the car, 1 for the dancer, 2 for the camera.
    // Reordering them in the scene would swap the spots.
    Transform* carSpot = end ? end->transform().GetChild(0) : nullptr;
    Transform* dancerSpot = end ? end->transform().GetChild(1) : nullptr;
    Transform* cameraSpot = end ? end->transform().GetChild(2) : nullptr;
    if (end && !cameraSpot)
        Log::Warning(where(*this) + ": finish point \"" + end->path() +
                     "\" needs three children (car, dancer, camera spots)");

    // The picture comes back, the finish camera flies in and holds, then the celebration. With
    // a finish point or camera missing the same timeline runs without the flight, so the clear
    // panel still comes.
    Sequence seq = Tweens::NewSequence();
    // Ties the timeline to this component, so it does not play on into a scene that has replaced
    // it.
    seq.SetLink(*this);
    if (Image* black = blackFade.get())
        seq.Append(Tweens::Fade(*black, 0, 0.25f));
    else
        seq.AppendInterval(0.25f);
    if (camObj && cameraSpot) {
        Transform& c = camObj->transform();
        const Vec3 angles = cameraSpot->eulerAngles();
        // Move, turn and zoom run side by side, and the longest sets the pace. The normal set
        // takes 0.25 + 1.5 + 2 = 3.75 seconds up to the celebration, the difficult set 0.25 + 0.5
        // + 2 = 2.75.
        seq.Append(Tweens::Move(c, cameraSpot->position(), 0.5f));
        seq.Join(Tweens::Rotate(c, angles, hard ? 0.5f : 1.0f, RotateMode::Fast));
        // Without a Camera component an empty call of the same length fills the zoom's place, so
        // the timing is unchanged.
        if (Camera* cam = camObj->GetComponent<Camera>())
            seq.Join(Tweens::To(*cam, &Camera::fieldOfView, 60.0f, hard ? 0.5f : 1.5f));
        else
            seq.Join(Tweens::DelayedCall(hard ? 0.5f : 1.5f, [] {}));
        // The camera already has these angles, so this turn shows nothing and serves as the
        // two-second hold.
        seq.Append(Tweens::Rotate(c, angles, 2.0f, RotateMode::Fast));
    } else {
        seq.AppendInterval(hard ? 0.5f : 1.5f);
        seq.AppendInterval(2.0f);
    }
    seq.AppendCallback([] {
        if (AnimationsManager* a = AnimationsManager::instance.get()) a->PlayLevelClearAnimation();
        else Log::Warning("LevelManager: no AnimationsManager in the scene; the clear panel is not shown");
    });

    // LevelClear switched this on; left running, it would turn the camera against the flight.
    if (LookAt* look = FirstLookAt()) look->SetEnabled(false);
    if (Transform* car = PlayerTransform.get(); car && carSpot)
        car->SetPositionAndRotation(carSpot->position(), carSpot->rotation());
    if (Transform* dancer = dancingCharacter.get(); dancer && dancerSpot) {
        dancer->SetPosition(dancerSpot->position());
        dancer->SetRotation(dancerSpot->rotation());
    }
    // A kinematic body stays on the finish spot instead of rolling or falling away from it.
    if (Rigidbody* body = PlayerBody()) body->SetIsKinematic(true);
    if (Transform* dancer = dancingCharacter.get()) dancer->gameObject().SetActive(true);
    SetActive(ConfettiParticles, true);
}

void LevelManager::UnlockNextLevel() {
    const ModeRules* r = RulesFor(mode);
    if (!r || r->unlockKey.empty()) return;
    const std::string_view current = r->levelKey, unlockedKey = r->unlockKey;
    // The rules name this counter separately from the level set, so the choice is not derived from
    // the levels being played.
    int* into = r->unlockCounter == LevelSet::Difficult ? &dcl : &cl;
    *into = PrefStore::GetInt(current, 1);
    const int unlocked = PrefStore::GetInt(unlockedKey, 1);
    // Replaying an older level unlocks nothing.
    if (unlocked == *into) PrefStore::SetInt(unlockedKey, SaturatingAdd(unlocked, 1));
}

// Pays the normal reward and fills in the three result texts. The air text keeps its fraction
// while the reward drops it: a bonus of 12.25 reads "122.5+1000" but counts as 122.
void LevelManager::GiveLevelClearReward() {
    CarManager* cm = CarManager::instance.get();
    const int reward = ClearReward();
    if (Text* t = CoinsCollected.get()) t->text = std::to_string(coinsCollected) + "x10";
    if (Text* t = Airtimebonustext.get()) t->text = ShortestDecimal(10.0f * (cm ? cm->TotalAirbonus : 0.0f)) + "+1000";
    if (Text* t = totalcoinsearned.get()) t->text = std::to_string(reward);
    AddCoins(reward, keys::CoinsDefaultInGameplay);
}

// Asks for the video and marks the request with id 2, where SkipLevel uses 1. The coins come
// later, through _Get3TimesClearReward.
void LevelManager::Get3TimesClearReward() {
    if (AdsManager* a = ads()) {
        a->ShowRewardedVideoAd();
        a->rewardId = 2;
    }
}

void LevelManager::_Get3TimesClearReward() {
    // The tripled reward is paid once per level, even if the hook fires again.
    if (hasGotextraBonusLevel) return;
    hasGotextraBonusLevel = true;
    const int reward = ClearReward();
    // Multiplied as a long long, since three times a large int reward could overflow.
    if (Text* t = totalcoinsearned.get()) t->text = std::to_string(3LL * reward);
    // LevelClear has paid the reward once already, so two more make it three: for 1195 the text
    // shows 3585 and 2390 coins are added.
    AddCoins(SaturatingAdd(reward, reward), keys::CoinsDefaultInGameplay);
    if (Button* b = Reward3xButton.get()) b->interactable = false;
}

void LevelManager::SkipLevel() {
    // A stored 0 means the skip is still available; anything else ends the call.
    if (PrefStore::GetInt(keys::SkipAllow, keys::SkipAllowDefault) != 0) return;
    // The one skip of the installation is spent by asking, whether or not the video pays.
    PrefStore::SetInt(keys::SkipAllow, 1);
    HideSkipButtons();
    if (AdsManager* a = ads()) {
        a->LogEvent("user_tried_to_skip_level_" + std::to_string(cl));
        a->ShowRewardedVideoAd();
        a->rewardId = 1;
    }
}

void LevelManager::_SkipLevel() {
    // A second call for the same level must not move the player on twice.
    if (!hasSkippedLevel) {
        hasSkippedLevel = true;
        // The order matters: UnlockNextLevel compares the current level with the highest unlocked
        // one, and NextLevel raises the current one. The other way round the two would no longer
        // match and nothing would be unlocked.
        UnlockNextLevel();
        NextLevel();
    }
    logEvent("user__skiped_level_" + std::to_string(cl));
}

// Decides by the number of failures. With 3 chances, failures 1 and 2 are revived directly, 3 and
// 4 bring up the prompt, and 5 is final. A missing revive position or more than two counted offers
// ends it sooner.
void LevelManager::LevelFailed() {
    // A car that has failed for good falls on, maybe through another failure volume: the
    // failure is already being handled.
    if (failedForGood_) return;
    ++failedCount;
    CheckPointManager* cp = CheckPointManager::instance.get();
    if (!cp || !cp->revivePosition || revivecount > 2) {
        FinalFailure();
    } else if (failedCount < chances) {
        // The checkpoint manager takes over the revival, without a prompt from here.
        cp->_ReviveWithVideoAd();
    } else if (failedCount == chances || failedCount == chances + 1) {
        if (!RevivePrompt) {
            // The offer freezes the car until the prompt is answered; with no prompt to
            // answer it would wait for good.
            Log::Error(where(*this) + ": no RevivePrompt to offer a revive in; the failure is final");
            FinalFailure();
            return;
        }
        // The car is held still while the player decides, so it cannot fall on and fail again
        // behind the prompt.
        if (Rigidbody* body = PlayerBody()) body->SetIsKinematic(true);
        SetActive(RevivePrompt, true);
        if (AdsManager* a = ads()) a->HideRectBannerAd();
        // Counts the offer itself, whatever the player answers.
        ++revivecount;
    } else {
        // Past the second revive offer there is none left to make.
        FinalFailure();
    }
}

void LevelManager::FinalFailure() {
    // Set before anything else, so further failure triggers during the animation are ignored by
    // LevelFailed.
    failedForGood_ = true;
    PrefStore::SetInt(keys::FirstTimeFail, 1);
    setMusic(false);
    SetActive(AllAudioSource, false);
    SetActive(gamePlayPanel, false);
    SetActive(DrivingCanvas, false);
    SetActive(levelfailedanimation, true);
    // How long the failure animation stays before the panel, 15 seconds for a LevelsMode of 2 and
    // 5 otherwise.
    float wait = 5;
    switch (PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault)) {
        case 2:
            logEvent("user_4mode_fail_level_" + std::to_string(cl));
            wait = 15;
            break;
        case 1: logEvent("user_2mode_fail_level_" + std::to_string(dcl)); break;
        case 0: logEvent("user_1mode_fail_level_" + std::to_string(cl)); break;
        default: break;
    }
    Invoke("levelfailedanimationwaiting", wait);
}

// Sound is switched off once more here, because a delayed mysoundsallon could have turned it on
// during the wait.
void LevelManager::levelfailedanimationwaiting() {
    SetActive(levelfailedanimation, false);
    setMusic(false);
    SetActive(AllAudioSource, false);
    ShowFailedPanel();
}

// The player declined the revive, so the failure is final from here on. It plays the same
// animation as FinalFailure, but leaves the event and the FirstTimeFail flag to the method that
// runs 6 seconds later.
void LevelManager::CancelledRevive() {
    failedForGood_ = true;
    setMusic(false);
    SetActive(AllAudioSource, false);
    SetActive(levelfailedanimation, true);
    Invoke("levelfailedanimationonrevive", 6);
}

void LevelManager::levelfailedanimationonrevive() {
    setMusic(false);
    SetActive(AllAudioSource, false);
    std::string event;
    switch (PrefStore::GetInt(keys::LevelsMode, keys::LevelsModeDefault)) {
        case 0: event = "user_1mode_fail_level_" + std::to_string(cl); break;
        case 1: event = "user_2mode_fail_level_" + std::to_string(dcl); break;
        case 3: event = "user_4mode_fail_level_" + std::to_string(cl); break;
        default: break;
    }
    // Flag and event go together: a LevelsMode without a case above gets neither.
    if (!event.empty()) {
        logEvent(event);
        PrefStore::SetInt(keys::FirstTimeFail, 1);
    }
    SetActive(levelfailedanimation, false);
    ShowFailedPanel();
}

// Called by Start when the skip is already spent and by SkipLevel at the moment it is spent.
void LevelManager::HideSkipButtons() {
    SetActive(myskipbtn, false);
    for (auto& b : levelskipbuttons) SetActive(b, false);
}

// Both ways of failing end here, after a final failure and after a declined revive. The prompt may
// still be open in the second case, so it is closed, and the body is frozen to keep the car still
// behind the panel.
void LevelManager::ShowFailedPanel() {
    SetActive(LevelFailedPanel, true);
    SetActive(RevivePrompt, false);
    if (Rigidbody* body = PlayerBody()) body->SetIsKinematic(true);
    if (AdsManager* a = ads()) {
        a->ShowRectBannerAd();
        a->ShowInterstitialAd();
        a->ShowRectBannerAd();
    }
}

}  // namespace st
