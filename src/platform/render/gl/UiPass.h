#pragma once
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

namespace st {

class Batch2D;
class Button;
class Canvas;
class DialGauge;
class FontAtlas;
class GameObject;
class GlTextureCache;
class Graphic;
class Image;
class MiniMap;
class Runtime;
class Text;
class VectorArt;
class CarSilhouette;
class VectorIcon;

// Draws the UI model over the 3D view: every active canvas of the loaded scenes in the order
// the pointer raycast hits them (canvas sort order, then the hierarchy), images with their
// colour, alpha and fill, text from the font atlas, buttons tinted when hovered, pressed or
// not interactable and drawn pushed in while held, panels with a UiTransition faded and slid
// in, and the vector graphics (icons, dials, track maps) as shapes. Rects are laid out in
// reference pixels and scaled to the screen.
class UiPass {
public:
    UiPass();
    // `mouse` is the pointer position for hover tints (null: no hover, e.g. no mouse).
    void Draw(Runtime& rt, Batch2D& batch, const FontAtlas* font, GlTextureCache& textures, const glm::vec2* mouse);
    int elementsDrawn() const { return drawn_; }

private:
    struct Entry {
        const Graphic* graphic;
        UiRect rect;  // screen pixels
        float alpha;  // the CanvasGroups' product
        float scale;  // screen pixels per reference pixel (times any press or pop zoom)
        int sortOrder;
        size_t canvasIndex;
        size_t drawIndex;
    };
    // `zoom` and `shift` move what is drawn (press and transition animations): a laid-out
    // reference point p is drawn at p * zoom + shift.
    void Visit(GameObject& go, const UiRect& rect, glm::vec2 scale, float alpha, const Canvas* sortCanvas,
               size_t canvasIndex, float screenScale, float zoom, glm::vec2 shift);
    void DrawImage(const Image& image, const Entry& e, Batch2D& batch, GlTextureCache& textures);
    void DrawText(const Text& text, const Entry& e, Batch2D& batch, const FontAtlas& font);
    void DrawIcon(const VectorIcon& icon, const Entry& e, Batch2D& batch);
    void DrawDial(const DialGauge& dial, const Entry& e, Batch2D& batch);
    void DrawMap(const MiniMap& map, const Entry& e, Batch2D& batch);
    void DrawArt(const VectorArt& art, const Entry& e, Batch2D& batch);
    void DrawCar(const CarSilhouette& car, const Entry& e, Batch2D& batch);
    glm::vec4 Tint(const Graphic& g) const;

    std::vector<Entry> entries_;
    std::vector<std::pair<size_t, size_t>> lines_;
    std::set<std::string, std::less<>> missingSprites_;
    Ref<Button> hovered_;
    glm::vec2 lastMouse_{-1, -1};
    size_t drawIndex_ = 0;
    int drawn_ = 0;
};

}  // namespace st
