#pragma once
#include <functional>
#include <nlohmann/json.hpp>  // Piece holds an entry
#include <string>
#include <vector>

#include "track/TrackPlacer.h"

namespace st {

struct TrackLayout;

// How a level begins and what it shows besides its road, worked out from the road itself: the
// countdown, the short or the garage intro with their cameras along the start, a fly-in shot of
// the first jump and the level's weather. The intros' content (screens, the garage set) is
// shared by every level that uses it, in assets/templates/intro/; the builder puts it where this
// level's road starts and points its cameras along this level's road.
class TrackIntro {
public:
    // An object entry in scene-file form, to be placed under the level root, and the file it
    // came from ("" when made here), for its messages and includes.
    struct Piece {
        nlohmann::json entry;
        std::string file;
    };

    // `exists(path)` tells whether a scene object the weather refers to is there.
    TrackIntro(const TrackPath& path, std::function<bool(const std::string&)> exists);

    // Everything the layout asks for; the countdown waits `countdownDelay` seconds more (the
    // race's opponent search) after any intro. Nothing in a scene without the gameplay
    // interface. Throws TrackLayoutError naming a template that cannot be read; logs and leaves
    // out weather whose scene objects are missing.
    std::vector<Piece> Pieces(float countdownDelay) const;

    // The parts, for the tests and for Pieces.
    Piece Countdown(float at) const;
    Piece Intro() const;  // the short or the garage intro (IntroKind), with its cameras placed
    nlohmann::json FlyIn() const;
    nlohmann::json Weather() const;  // null when the layout asks for none (or the scene lacks it)

    // Where an intro camera stands: `ahead` metres past the car's start (negative: behind it),
    // `side` metres to the right, `height` over the road, turned to the car at the start.
    TrackPose IntroCamera(float ahead, float side, float height) const;

    static constexpr float kGarageSeconds = 34.2f;  // the garage intro, then the countdown
    static constexpr const char* kTemplateDir = "templates/intro/";

private:
    Piece Template(const std::string& name) const;
    const TrackPath& path_;
    TrackPlacer placer_;
    std::function<bool(const std::string&)> exists_;
};

}  // namespace st
