/*
 * Start leaves the loader scene at once or schedules LoadGame as a timeout, and both ways end in
 * the same method.
 */
#include "shell/GameLoader.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "shell/SceneId.h"

namespace st {

Ref<GameLoader> GameLoader::Instance;

ST_COMPONENT(GameLoader) { t.Method("LoadGame", &GameLoader::LoadGame); }

void GameLoader::Awake() { Instance = this; }

void GameLoader::Start() {
    if (Device::internetReachability() != NetworkReachability::NotReachable) {
        Log::Info("GameLoader: online, waiting for the ads (at most 20 s)");
        Invoke("LoadGame", kOnlineTimeout);
    } else {
        Log::Info("GameLoader: offline, loading the main menu");
        LoadGame();
    }
}

void GameLoader::OnDestroy() {
    // Only the registered loader clears the reference, so an older one destroyed late leaves its
    // successor reachable.
    if (Instance == this) Instance = nullptr;
}

void GameLoader::LoadGame() {
    // A call that comes before the timeout drops the pending one, which would otherwise load the
    // main menu a second time.
    if (IsInvoking("LoadGame")) CancelInvoke("LoadGame");
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Log::Info("GameLoader: LoadGame");
    SceneManager::LoadScene(+SceneId::MainMenu);
}

}  // namespace st
