#pragma once
#include <string>
#include <utility>

#include "platform/data/FieldOps.h"
#include "platform/ui/Graphic.h"

namespace st {

// Where text sits in its rect.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A text label drawn in its rect.
//
// Scene fields: color, raycastTarget, text, fontSize (pixels at the reference resolution, at
// least 1), alignment ("UpperLeft" ... "MiddleCenter" ... "LowerRight"), font (a font name
// for the renderer; empty: the default font), outlineColor (a rim round the letters; alpha 0:
// none), glowColor (a soft halo behind them; alpha 0: none).
class Text final : public Graphic {
public:
    std::string text;
    Color outlineColor{0, 0, 0, 0};
    Color glowColor{0, 0, 0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::string font;

    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);  // at least 1

private:
    int fontSize_ = 14;
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
};

}  // namespace st
