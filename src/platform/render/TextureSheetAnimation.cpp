/*
 * Steps a material's main texture through a grid of frames. Update turns the time since enabling
 * into a frame number and calls Show when that number changes; Show sets the texture's scale and
 * offset so that one cell fills it. The material is changed in place, so everything that shares it
 * shows the same frame.
 */
#include "platform/render/TextureSheetAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/MeshRenderer.h"

namespace st {

ST_COMPONENT(TextureSheetAnimation) {
    t.Field("material", &TextureSheetAnimation::material);
    t.Field("columns", &TextureSheetAnimation::columns);
    t.Field("rows", &TextureSheetAnimation::rows);
    t.Field("framesPerSecond", &TextureSheetAnimation::framesPerSecond);
    t.Field("loop", &TextureSheetAnimation::loop);
    t.Property("frame", &TextureSheetAnimation::frame, &TextureSheetAnimation::SetFrame);
}

void TextureSheetAnimation::Awake() {
    if (!material)
        if (MeshRenderer* r = gameObject().GetComponent<MeshRenderer>()) material = r->sharedMaterial;
}

// Each enabling starts the film again from its first frame.
void TextureSheetAnimation::OnEnable() {
    time_ = 0;
    Show(0);
}

void TextureSheetAnimation::Update() {
    time_ += Time::deltaTime();
    const int frames = std::max(columns, 1) * std::max(rows, 1);
    int f = static_cast<int>(std::floor(time_ * std::max(framesPerSecond, 0.0f)));
    // With 16 frames, a count of 18 loops round to frame 2, or stays on frame 15 without looping.
    f = loop ? f % frames : std::min(f, frames - 1);
    if (f != frame_) Show(f);
}

void TextureSheetAnimation::Show(int f) {
    frame_ = f;
    if (!material) return;
    const int cols = std::max(columns, 1), rws = std::max(rows, 1);
    const float w = 1.0f / static_cast<float>(cols), h = 1.0f / static_cast<float>(rws);
    // Row 0 of the sheet is its top; texture v runs up from the bottom.
    const int col = f % cols, row = f / cols;
    material->SetTextureScale("_MainTex", Vec2(w, h));
    // Frame 6 of a 4 x 4 sheet is column 2, row 1, so the offset is (0.5, 1 - 2 * 0.25) = (0.5,
    // 0.5), the cell's bottom-left corner.
    material->SetTextureOffset("_MainTex", Vec2(static_cast<float>(col) * w, 1.0f - static_cast<float>(row + 1) * h));
}

}  // namespace st
