#pragma once
#include <string>

#include "level/GhostFile.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace st {

// The player's best run of the level, driven by a see-through copy of the car's body, and the
// recording of this run that replaces it when it is quicker. On the gameplay scene's managers:
// the level controller's StartGame begins both (the clock runs on the fixed step from there),
// the level's clear ends the recording and keeps it when it beats the best. The ghost file
// lives beside the profile (GhostFile); the settings' ghost switch hides the ghost, the
// recording goes on.
class GhostCar : public Component {
public:
    float interval = 0.1f;  // seconds between the recorded samples
    float alpha = 0.35f;    // how solid the ghost looks

    // The level controller's start of play.
    void Begin();

    void FixedUpdate() override;
    void OnDestroy() override;

    // What the tests and the dump look at.
    const std::string& level() const { return level_; }
    GameObject* ghost() const { return ghost_.get(); }
    float clock() const { return clock_; }
    bool recording() const { return recording_; }
    // The file read for this level ("" while in memory) and the best run held for it.
    const GhostRun* best() const { return hasBest_ ? &best_ : nullptr; }

    // The best runs kept for the open profile: its ghost file, or the runs held in memory for a
    // profile without a file. A ghost file that cannot be used reads as no runs, with `problem`.
    static GhostFile::Runs KeptRuns(std::string& problem);

    // Ghosts of a profile kept in memory (no file) for the rest of the game, and the file
    // override of tests: both cleared by Reset.
    static void Reset();

private:
    void Finish();
    void SpawnGhost();
    void PlaceGhost();
    static std::string LevelId();

    std::string level_;
    std::filesystem::path file_;
    GhostRun best_;
    bool hasBest_ = false;
    GhostRun run_;
    bool recording_ = false;
    bool brokenFile_ = false;
    float clock_ = 0;
    float nextSample_ = 0;
    Ref<GameObject> ghost_;
};

}  // namespace st
