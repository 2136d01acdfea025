#pragma once
#include <string>
#include <utility>

#include "platform/data/FieldOps.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"

namespace st {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A picture (or a flat colour when no sprite is named) filling its rect. A Filled image shows
// only `fillAmount` of itself: Horizontal from the left (fillOrigin 0) or the right (1),
// Vertical from the bottom (0) or the top (1), Radial360 sweeping from the bottom (0), right
// (1), top (2) or left (3), clockwise unless fillClockwise is false. Gauges and loading bars
// are Filled images.
//
// Scene fields: color, raycastTarget, sprite (a texture name for the renderer), imageType
// ("Simple", "Filled"), fillMethod ("Horizontal", "Vertical", "Radial360"), fillOrigin,
// fillClockwise, fillAmount (0..1; values outside are clamped).
//
// Style (plain-colour images; reference pixels): cornerRadius rounds the corners, gradient
// (0..1) lightens the top and darkens the bottom by that much, shadow draws a soft drop shadow
// that far around and below in shadowColor (a light one makes a glow), borderWidth/borderColor
// a rim just inside the edge.
class Image final : public Graphic {
public:
    std::string sprite;
    float cornerRadius = 0;
    float gradient = 0;
    float shadow = 0;
    Color shadowColor{0, 0, 0, 0.4f};
    float borderWidth = 0;
    Color borderColor{1, 1, 1, 1};
    ImageType imageType = ImageType::Simple;  // "type" names the component in files
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1 (NaN reads as 0)

    // The part of the canvas-space rect that shows: the whole rect unless the image is a
    // Horizontal or Vertical fill. Radial fills show fillSweepDegrees() of a turn.
    UiRect VisibleCanvasRect() const;
    float fillSweepDegrees() const { return imageType == ImageType::Filled ? 360.0f * fillAmount_ : 360.0f; }
    // fillOrigin limited to the origins that exist for the fill method.
    int effectiveFillOrigin() const;

private:
    float fillAmount_ = 1;
};

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<const char*, ImageType> values[] = {{"Simple", ImageType::Simple},
                                                                    {"Filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"Horizontal", FillMethod::Horizontal},
                                                                     {"Vertical", FillMethod::Vertical},
                                                                     {"Radial360", FillMethod::Radial360}};
};

}  // namespace st
