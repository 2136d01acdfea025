#pragma once
#include <string>
#include <vector>

#include "audio_env/SoundEffect.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/GameMode.h"

namespace st {

// The main menu: panels, the coin balance, the level grids of the three level modes, mode and
// level choice, and loading the gameplay scene behind a loading bar.
class MainManager : public Component {
public:
    static Ref<MainManager> instance;

    Ref<Text> coinsText;
    Ref<Text> coinsTextGarage;
    Ref<GameObject> MainPanel;
    Ref<GameObject> LevelsPanel;
    Ref<GameObject> QuitPanel;
    Ref<GameObject> SettingsPanel;
    Ref<GameObject> DifficultyWarningPanel;
    Ref<GameObject> LoadingPanel;
    Ref<Image> LoadingBar;
    std::vector<Ref<GameObject>> LevelLocks;
    std::vector<Ref<GameObject>> DifficultLevelLocks;
    std::vector<Ref<GameObject>> MultiplayerLevelLocks;
    int ul = 0;
    int dul = 0;
    int dul1 = 0;
    Ref<GameObject> music1;
    Ref<GameObject> music1btnon;
    Ref<GameObject> music1btnoff;
    int coins = 0;
    Ref<Button> FreeRide;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCalls() const override { return false; }

    void RefreshCoins();
    void GiveCoins(int tempCoins);
    void UnlockLevels();
    void ShowMainPanel(bool show);
    void ShowLevelsPanel(bool show);
    void ShowQuitPanel(bool show);
    void ShowSettingsPanel(bool show);
    void ShowDifficultyWarningPanel(bool show);
    void SelectCar(int i);
    void OpenLevel(int i);
    void OpenDifficultLevel(int i);
    void OpenMultiplayerLevel(int i);
    void OpenFreeStuntModeLevel(int i);
    void LoadGameplay();
    void NowLoadScene();
    void NowLoadMultiplayerScene();
    void OpenCampaign();
    void ShowSplashInterstitital();
    void OpenLink(const std::string& link);
    void ExitGame();

private:
    void PlaySound(SoundEffect e);
    void OpenModeLevel(GameMode mode, int i);
    // Saves level 1 of the mode the level grid shows as the choice; returns that mode.
    int ChooseFirstLevelOfShownMode();
};

}  // namespace st
