/*
 * Records the car's path on the fixed step and replays the best earlier run on the same clock.
 * Begin loads the level's best and resets the recording, FixedUpdate samples the car and moves the
 * ghost, and Finish stores the run once LevelManager reports the level cleared. Runs go to the
 * ghost file beside the profile, or to a static map when the profile has no file.
 */
#include "level/GhostCar.h"

#include <memory>

#include "level/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameSettings.h"
#include "shell/ModeRules.h"
#include "vehicle/CarManager.h"

namespace st {
namespace {
// The runs of a profile without a file, for as long as the game runs.
GhostFile::Runs& InMemory() {
    static GhostFile::Runs runs;
    return runs;
}

Transform* PlayerCar() {
    // The car manager's vehicle comes first; LevelManager's PlayerTransform stands in when there
    // is no manager or no active vehicle.
    if (CarManager* cm = CarManager::instance.get())
        if (VehicleController* v = cm->activePlayerVehicle.get()) return &v->transform();
    if (LevelManager* lm = LevelManager::instance.get()) return lm->PlayerTransform.get();
    return nullptr;
}
}  // namespace

void GhostCar::Reset() { InMemory().clear(); }

GhostFile::Runs GhostCar::KeptRuns(std::string& problem) {
    problem.clear();
    const PrefStore* profile = PrefStore::Current();
    const std::filesystem::path file = profile ? GhostFile::For(profile->Path()) : std::filesystem::path();
    return file.empty() ? InMemory() : GhostFile::Read(file, problem);
}

std::string GhostCar::LevelId() {
    const ModeRules* rules = RulesFor(PrefStore::GetInt(keys::Mode, 1));
    // An empty id means the mode has no levels, and Begin then records nothing.
    if (!rules || !rules->playsLevels) return "";
    return std::string(rules->levelKey) + "/" + std::to_string(PrefStore::GetInt(rules->levelKey, rules->levelKeyDefault));
}

void GhostCar::Begin() {
    // A second call during a recording is ignored, so the clock and samples go on undisturbed.
    if (recording_) return;
    level_ = LevelId();
    if (level_.empty()) return;
    const PrefStore* profile = PrefStore::Current();
    file_ = profile ? GhostFile::For(profile->Path()) : decltype(file_){};
    std::string problem;
    const GhostFile::Runs runs = file_.empty() ? InMemory() : GhostFile::Read(file_, problem);
    if (!problem.empty()) {
        Log::Alert(Log::Level::Warning, problem);
        brokenFile_ = true;
    }
    const auto it = runs.find(level_);
    hasBest_ = it != runs.end();
    if (hasBest_) best_ = it->second;
    run_ = GhostRun{};
    // At() divides by the interval, so a zero, negative or tiny value falls back to 0.1 seconds.
    run_.interval = interval > 0.001f ? interval : 0.1f;
    clock_ = 0;
    nextSample_ = 0;
    recording_ = true;
    if (hasBest_ && GameSettings::Current().ghost) SpawnGhost();
}

void GhostCar::FixedUpdate() {
    if (!recording_) return;
    const LevelManager* lm = LevelManager::instance.get();
    if (lm && lm->levelCleared) {
        Finish();
        return;
    }
    // The clock starts at 0 and so does nextSample_, so the first step with a car stores the start
    // position. With an interval of 0.1 and a 0.02 second step, about one step in five adds a
    // sample.
    if (Transform* car = PlayerCar(); car && clock_ >= nextSample_) {
        run_.samples.push_back({car->position(), car->rotation()});
        nextSample_ += run_.interval;
    }
    PlaceGhost();
    // The clock moves on after sampling and placing, so both use the same time within a step.
    clock_ += Time::fixedDeltaTime();
}

void GhostCar::Finish() {
    recording_ = false;
    if (Runtime* rt = Runtime::current(); rt && ghost_) rt->Destroy(ghost_.get());
    ghost_ = nullptr;
    // An equal time keeps the older run: a best of 42 seconds is replaced at 41.98 but not at 42.
    // Without a best, a run with at least one sample is kept.
    if (run_.samples.empty() || (hasBest_ && best_.time <= clock_)) return;
    run_.time = clock_;
    if (file_.empty()) {
        InMemory()[level_] = run_;
        return;
    }
    // Read again: another level's best may have been written since this one began.
    std::string problem;
    GhostFile::Runs runs = GhostFile::Read(file_, problem);
    // Noted before Write, which clears problem. The flag makes Write move the unusable file aside
    // first.
    const bool broken = !problem.empty();
    runs[level_] = run_;
    if (!GhostFile::Write(file_, runs, broken, problem)) Log::Alert(Log::Level::Warning, problem);
    else if (broken) Log::Alert(Log::Level::Warning, file_.string() + ": moved aside to " + file_.string() + ".broken; a new ghost file holds this best run");
    best_ = run_;
    hasBest_ = true;
}

// A copy of the car's body, every surface see-through, with nothing of the car's that drives,
// collides or sounds.
void GhostCar::SpawnGhost() {
    Transform* car = PlayerCar();
    Transform* body = car ? car->Find("Body") : nullptr;
    if (!body) return;
    GameObject* g = Instantiate(body->gameObject());
    if (!g) return;
    g->name = "Ghost";
    ghost_ = g;
    for (MeshRenderer* r : g->GetComponentsInChildren<MeshRenderer>(true)) {
        // The copied body brings its shadow along, and the ghost should cast none.
        if (r->gameObject().name == "Shadow") {
            r->gameObject().SetActive(false);
            continue;
        }
        const MaterialPtr& drawn = r->drawnMaterial();
        // The fade goes on a new Material, so the one the real car is drawn with keeps its look.
        auto see = std::make_shared<Material>(drawn ? *drawn : Material("Ghost"));
        see->name = (drawn ? drawn->name : std::string("Car")) + " (ghost)";
        see->blend = MaterialBlend::Transparent;
        // Scales the surface's own alpha, so glass stays clearer than paint: 0.5 becomes 0.175 at
        // the default 0.35.
        see->color.a *= std::clamp(alpha, 0.05f, 1.0f);
        see->emission *= 0.5f;
        r->SetMaterial(see);
    }
    g->SetActive(true);
    PlaceGhost();
}

void GhostCar::PlaceGhost() {
    GameObject* g = ghost_.get();
    if (!g || !hasBest_) return;
    const GhostRun::Sample s = best_.At(clock_);
    g->transform().SetPositionAndRotation(s.position, s.rotation);
}

void GhostCar::OnDestroy() {
    if (Runtime* rt = Runtime::current(); rt && ghost_) rt->Destroy(ghost_.get());
}

ST_COMPONENT(GhostCar) {
    t.Field("interval", &GhostCar::interval);
    t.Field("alpha", &GhostCar::alpha);
    t.Method("Begin", &GhostCar::Begin);
}

}  // namespace st
