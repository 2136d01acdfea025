#pragma once
#include "platform/core/Component.h"

namespace st {

// The loader scene's one job: move on to the main menu, at once when offline, otherwise when
// the ad chain is done (it calls LoadGame) or after a 20 s timeout, whichever comes first.
class GameLoader : public Component {
public:
    static Ref<GameLoader> Instance;
    static constexpr float kOnlineTimeout = 20.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadGame();
};

}  // namespace st
