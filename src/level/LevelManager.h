#pragma once
#include <vector>

#include "audio_env/SoundEffect.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"

namespace st {

// The controller of a gameplay scene: sets up the chosen level, starts play, serves the pause,
// resume, restart, next-level, home and reset buttons, animates the pedals, and offers jump
// buttons to a stuck car in the difficult mode; and ends the level: the clear with its finish
// camera and reward, the failure with its free respawns, revive offers and failure panel, the
// one skip of the installation and the tripled reward.
class LevelManager : public Component {
public:
    static Ref<LevelManager> instance;
    static bool canGoReverseNow;
    static bool isStuck;

    int coinsCollected = 0;
    int cl = 0;
    int dcl = 0;
    int failedCount = 0;
    int mode = 0;
    int chances = 3;
    bool levelCleared = false;
    bool isOpenWorld = false;
    bool isGameStarted = false;
    bool hasSkippedLevel = false;
    bool hasGotextraBonusLevel = false;
    Ref<Text> CurrentLevelText;
    Ref<Text> AirTimeBonusText;
    Ref<Text> AirTimeText;
    Ref<Text> CoinsCollected;
    Ref<Text> Airtimebonustext;
    Ref<Text> totalcoinsearned;
    Ref<Text> coinsCollectedText;
    Ref<Image> loadingBar;
    Ref<Image> randomImage;
    Ref<Image> blackFade;
    Ref<Transform> dancingCharacter;
    Ref<Transform> PlayerTransform;
    Ref<GameObject> AllAudioSource;
    Ref<GameObject> ConfettiParticles;
    Ref<GameObject> canvas;
    Ref<GameObject> PausePanel;
    Ref<GameObject> LevelClearPanel;
    Ref<GameObject> LevelFailedPanel;
    Ref<GameObject> LoadingPanel;
    Ref<GameObject> gamePlayPanel;
    Ref<GameObject> SkipCutSceneButton;
    Ref<GameObject> RevivePrompt;
    Ref<GameObject> DrivingCamera;
    Ref<GameObject> DrivingCanvas;
    Ref<GameObject> coinsPickupParticle;
    std::vector<Ref<GameObject>> levels;
    std::vector<Ref<GameObject>> endPoints;
    std::vector<Ref<GameObject>> endPointCameras;
    std::vector<Ref<GameObject>> dlevels;
    std::vector<Ref<GameObject>> dendPoints;
    std::vector<Ref<GameObject>> dendPointCameras;
    std::vector<Ref<GameObject>> levelprogressbuttons;
    Ref<Camera> DrivingCameraComponent;
    Ref<Component> playerFollowTargetScript;
    Ref<RectTransform> checkpointImage;
    Ref<Button> Reward3xButton;
    Ref<RectTransform> racePedal;
    Ref<RectTransform> HandBrakeTransform;
    Ref<ChaseCamera> mainCamera;
    Ref<GameObject> jumpControls;
    Ref<GameObject> levelfailedanimation;
    int normallevelscount = 0;
    int difficultlevelscount = 0;
    Ref<GameObject> myskipbtn;
    // Further skip buttons (the failure panel's) that go with `myskipbtn` once the skip is used.
    std::vector<Ref<GameObject>> levelskipbuttons;
    int revivecount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void StartGame();
    void SetLevelSettings();
    void Resumenewforstartup();
    void mysoundsallon();
    void DeactvateLoadingPanel();
    void setIsGmeStarted();
    void SetDrivingCamera();
    void Pause();
    void Resume();
    void Home();
    void ReloadScene();
    void NextLevel();
    void ResetCar();
    void RacePedal(bool can);
    void HandBrakeEvent(bool can);
    void SetCount(int amount);
    void ClearAllStoreData();
    // Intro fast-forwards; StartGame sets the time scale back to 1.
    void SkipOpening();
    void SkipCutScene();

    // How a level ends.
    void LevelClear();
    void LevelFailed();
    void levelfailedanimationwaiting();
    void levelfailedanimationonrevive();
    void CancelledRevive();
    void DisableFollowScript();
    void UnlockNextLevel();
    void GiveLevelClearReward();
    void SkipLevel();
    void _SkipLevel();
    void Get3TimesClearReward();
    void _Get3TimesClearReward();

    // The player's car body: the rigid body on PlayerTransform, else the car manager's.
    Rigidbody* PlayerBody() const;
    // trunc(10 x air bonus) + 10 x coins + 1000, saturated to the int range.
    int ClearReward() const;

private:
    Routine EnableJumpButtons();
    Routine SetCountRoutine(int amount);
    void PlaySound(SoundEffect e);
    void FinalFailure();
    void ShowFailedPanel();
    void HideSkipButtons();
    // The level's roots of the current mode (what its last level is counted in).
    int LevelCount() const;
    void LoadMenu();

    // The failure is final (its panel is coming or shown): further failure volumes do nothing.
    bool failedForGood_ = false;
};

}  // namespace st
