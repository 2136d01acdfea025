#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Scene.h"

namespace st {

// Progress of an asynchronous scene load.
struct AsyncOperation {
    float progress = 0;  // 0..1; 0.9 means loaded and waiting to be switched in
    bool isDone = false;
    bool failed = false;
};

// Loads scenes by build index. The switch happens at step 9 of the frame (see Runtime.h).
class SceneManager {
public:
    // Builds the scene of a build index, or returns null after logging why.
    using Source = std::function<std::unique_ptr<Scene>(int buildIndex)>;
    static void SetSource(Source source);
    static void SetBuildCount(int count);
    static int sceneCountInBuildSettings();

    static void LoadScene(int buildIndex);
    // Builds over the next frames, reporting progress, then switches at step 9.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    // Switch target of the last LoadScene/LoadSceneAsync call not yet applied, or -1.
    static int pendingBuildIndex();
};

}  // namespace st
