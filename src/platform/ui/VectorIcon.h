#pragma once
#include <utility>

#include "platform/data/FieldOps.h"
#include "platform/ui/Graphic.h"

namespace st {

enum class IconShape {
    Pause, Play, Reset, Nitro, HandBrake, Music, Sound, Star, Coin, Lock, ArrowLeft, ArrowRight, Home, Gear, Check,
    Trophy, Flag,
};

// A symbol drawn from vector shapes in its rect (the largest centred square), in its colour:
// icon buttons, locks, stars, coins. `crossed` strikes it through (music or sound off).
//
// Scene fields: color, raycastTarget, icon ("Pause", "Play", "Reset", "Nitro", "HandBrake",
// "Music", "Sound", "Star", "Coin", "Lock", "ArrowLeft", "ArrowRight", "Home", "Gear", "Check",
// "Trophy", "Flag"), crossed.
class VectorIcon final : public Graphic {
public:
    IconShape icon = IconShape::Star;
    bool crossed = false;
};

template <>
struct EnumNames<IconShape> {
    static constexpr std::pair<const char*, IconShape> values[] = {
        {"Pause", IconShape::Pause},         {"Play", IconShape::Play},       {"Reset", IconShape::Reset},
        {"Nitro", IconShape::Nitro},         {"HandBrake", IconShape::HandBrake}, {"Music", IconShape::Music},
        {"Sound", IconShape::Sound},         {"Star", IconShape::Star},       {"Coin", IconShape::Coin},
        {"Lock", IconShape::Lock},           {"ArrowLeft", IconShape::ArrowLeft}, {"ArrowRight", IconShape::ArrowRight},
        {"Home", IconShape::Home},           {"Gear", IconShape::Gear},       {"Check", IconShape::Check},
        {"Trophy", IconShape::Trophy},       {"Flag", IconShape::Flag},
    };
};

}  // namespace st
