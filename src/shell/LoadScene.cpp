/*
 * Restarts the current scene by passing the active scene's own build index back to the scene
 * manager, so it works in whichever scene holds it.
 */
#include "shell/LoadScene.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"

namespace st {

ST_COMPONENT(LoadScene) { t.Method("SceneLoad", &LoadScene::SceneLoad); }

void LoadScene::SceneLoad() {
    const int index = SceneManager::GetActiveScene().buildIndex;
    Log::Info("LoadScene: reloading scene " + std::to_string(index));
    SceneManager::LoadScene(index);
}

}  // namespace st
