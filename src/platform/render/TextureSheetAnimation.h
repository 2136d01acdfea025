#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace st {

// Plays a film from a sheet of frames (`columns` x `rows`, read left to right from the top row)
// on a material's main texture at `framesPerSecond`, in game time: the television's video.
// Without a material named, it plays on its renderer's shared material.
class TextureSheetAnimation : public Component {
public:
    MaterialPtr material;
    int columns = 4;
    int rows = 4;
    float framesPerSecond = 8;
    bool loop = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    int frame() const { return frame_; }
    void SetFrame(int) {}

private:
    void Show(int frame);
    float time_ = 0;
    int frame_ = 0;
};

}  // namespace st
