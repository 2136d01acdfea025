#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/FieldOps.h"

namespace st {

class TrackBuilder;
struct TrackLayout;
class TrackPath;

// The layout file a level root is built from; reading it (at scene load) reads and checks the
// layout, so a broken one fails the load with the layout's own file and JSON path.
struct TrackLayoutFile {
    std::string file;  // under assets/, e.g. "levels/level3.json"
    TrackBuilder* owner = nullptr;
};

template <>
struct FieldCodec<TrackLayoutFile> {
    static void Read(TrackLayoutFile& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const TrackLayoutFile& m);
};
ST_FIELD_OPS(TrackLayoutFile);

// Sits on a level root and turns the level's layout into the level: the layout is read and
// checked with the scene, its centre line recorded on the root (`TrackCentreLine`); the road,
// railings, failure volumes, finish volume and everything placed along the road are built
// when the root first comes on, and the root's StartPoint, FinishPoint (car, dancer and camera
// spots) and FinishCamera are moved to where the road puts them. With the road come the level's
// intro (countdown, short or garage intro), its weather and its fly-in shot (TrackIntro).
class TrackBuilder : public Component {
public:
    TrackBuilder();
    ~TrackBuilder() override;

    TrackLayoutFile layout;
    float parkedHeight = 0.35f;  // the car's root above the road where it is parked at the finish
    bool hazards = true;         // false: the road and its pickups without the layout's hazard items
    float countdownDelay = 0;    // seconds the countdown waits after any intro (the race's opponent search)
    static constexpr float kMaxCountdownDelay = 600;

    void Awake() override;
    bool wantsFrameCalls() const override { return false; }

    // Reads and checks a layout file named by content: a path under assets/ that may not
    // leave it. Throws TrackLayoutError with "<file>: <JSON path>: <problem>".
    void Load(const std::string& file);
    // The same for a file the player names (`--level`): any path on disk.
    void LoadPlayerFile(const std::string& file);
    const TrackLayout* parsed() const;
    const TrackPath* path() const;
    bool built() const { return built_; }
    // Builds the level now (done by Awake); returns false, after logging why, when it cannot.
    bool Build();

    // The levels scene's first level plays this file instead of its own (`--level FILE`).
    static void PlayInstead(const std::string& file);
    static const std::string& playInstead();
    // The include path of a hazard template, "" when there is none of that name.
    static std::string HazardFile(const std::string& name);
    // Reads a layout file on its own, for the command line: "" when fine, else the message.
    static std::string Check(const std::string& file);

private:
    struct Parsed;
    static std::unique_ptr<Parsed> Read(const std::string& fullPath, const std::string& file);
    void Adopt(std::unique_ptr<Parsed> p);
    GameObject* Spawn(nlohmann::json entry, const std::string& file, const std::string& what);
    void Stage();
    std::unique_ptr<Parsed> parsed_;
    bool built_ = false;
};

}  // namespace st
