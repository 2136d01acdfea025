/*
 * Reads a track layout from JSON, checks it and spawns the level from it under this object. Each
 * load goes through Read, which fills a fresh Parsed or throws, and then Adopt, which swaps it in
 * and updates the centre line. Awake first takes a pending command line file, then calls Build,
 * which spawns one Track node, moves the scene's named spots onto the road and ends with Stage for
 * the intro. Build needs an adopted layout and spawns it once.
 */
#include "track/TrackBuilder.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/data/Assets.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/Instantiate.h"
#include "platform/data/SceneBuilder.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateSet.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "track/TrackCentreLine.h"
#include "track/TrackFailureVolumes.h"
#include "track/TrackIntro.h"
#include "track/TrackJson.h"
#include "track/TrackLayout.h"
#include "track/TrackPath.h"
#include "track/TrackPlacer.h"
#include "track/TrackRoadBuilder.h"
#include "track/TrackScatter.h"
#include "track/TrackScenery.h"
#include "track/TrackTheme.h"
#include "vehicle/LookAt.h"

namespace st {
using nlohmann::json;
namespace fs = std::filesystem;
namespace tj = trackjson;

ST_COMPONENT(TrackBuilder) {
    t.Field("layout", &TrackBuilder::layout);
    t.Field("parkedHeight", &TrackBuilder::parkedHeight);
    t.Field("hazards", &TrackBuilder::hazards);
    t.Field("countdownDelay", &TrackBuilder::countdownDelay);
}

namespace {
// The pending command line file, shared by all builders; empty means none. Being a function-local
// static, it is constructed on first use, whatever the order of static initialisation.
std::string& override() {
    static std::string file;
    return file;
}

// A file the player names on the command line may lie anywhere: as given, else under the
// assets folder.
std::string playerPath(const std::string& file) {
    // A relative name is tried from the working directory first, so a file there wins over one of
    // the same name under the assets folder.
    if (fs::path(file).is_absolute() || fs::exists(file)) return file;
    return Assets::Root() + "/" + file;
}

// Handed to TrackPlacer and TrackIntro as their test for scene objects; with no current runtime it
// answers false.
bool exists(const std::string& path) {
    Runtime* rt = Runtime::current();
    return rt && rt->Find(path) != nullptr;
}
}  // namespace

struct TrackBuilder::Parsed {
    std::string fullPath;  // where it was read from (its includes start beside it)
    TrackLayout layout;
    std::unique_ptr<TrackPath> path;
};

// Reading this field also loads the layout when the value has an owner, which the TrackBuilder
// constructor sets; without one only the name is kept. Layout errors are rethrown as FieldError,
// the type this codec reports its own errors with.
void FieldCodec<TrackLayoutFile>::Read(TrackLayoutFile& m, const json& v, LoadContext&) {
    if (!v.is_string()) throw FieldError("expected a layout file name, got " + codec::Describe(v));
    m.file = v.get<std::string>();
    if (!m.owner) return;
    try {
        m.owner->Load(m.file);
    } catch (const TrackLayoutError& e) {
        throw FieldError(e.what());
    }
}

json FieldCodec<TrackLayoutFile>::Write(const TrackLayoutFile& m) { return m.file; }

ST_FIELD_OPS_FROM_CODEC(TrackLayoutFile)

TrackBuilder::TrackBuilder() { layout.owner = this; }
TrackBuilder::~TrackBuilder() = default;

const TrackLayout* TrackBuilder::parsed() const { return parsed_ ? &parsed_->layout : nullptr; }
const TrackPath* TrackBuilder::path() const { return parsed_ ? parsed_->path.get() : nullptr; }

// Waits for the next builder's Awake, which uses it up; a second call before then replaces the
// first.
void TrackBuilder::PlayInstead(const std::string& file) { override() = file; }
const std::string& TrackBuilder::playInstead() { return override(); }

// Gives the template's path relative to the assets folder, or "" when there is none. The extension
// is added here and names with a dot or slash are refused, so "saw" can match
// templates/hazards/saw.json while "saw.json" gives "".
std::string TrackBuilder::HazardFile(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('.') != std::string::npos) return "";
    const std::string rel = "templates/hazards/" + name + ".json";
    return fs::exists(Assets::Root() + "/" + rel) ? rel : "";
}

// Reads and checks without touching the adopted layout, which lets Check use it as a dry run.
// `full` is the path opened, `file` the name shown in errors.
std::unique_ptr<TrackBuilder::Parsed> TrackBuilder::Read(const std::string& full, const std::string& file) {
    std::string text, why;
    if (!Assets::ReadText(full, text, why)) throw TrackLayoutError(file + ": cannot read the layout file: " + why);
    json doc;
    try {
        doc = SceneBuilder::ParseText(text, file);
    } catch (const SceneLoadError& e) {
        throw TrackLayoutError(e.what());
    }
    auto p = std::make_unique<Parsed>();
    p->fullPath = full;
    // The errors thrown in this block carry only the place inside the layout; the catch below puts
    // the file name in front.
    try {
        p->layout = TrackLayout::Parse(doc, file);
        for (const TrackItem& it : p->layout.items)
            if (it.kind == ItemKind::Hazard && HazardFile(it.name).empty())
                throw TrackLayoutError(it.jsonPath + "/name: no hazard template \"" + it.name +
                                       "\" (assets/templates/hazards/" + it.name + ".json)");
        p->path = std::make_unique<TrackPath>(p->layout);
        // A throwaway centre line, assigned the same way as in Adopt, finds the gaps, so one that
        // cannot be jumped is refused at load time.
        TrackCentreLine probe;
        probe.Assign(*p->path);
        for (const auto& r : probe.rushes)
            if (!r.loop && r.minSpeed(9.81f) > 400) {
                // The middle of the gap picks the piece to blame: a gap from 100 to 140 is looked
                // up at 120, and the error names that piece's place in the JSON.
                const int i = p->path->IndexAt((r.s0 + r.s1) / 2);
                const int piece = p->path->frames()[i].piece;
                throw TrackLayoutError(p->layout.pieces[piece].jsonPath +
                                       ": this gap cannot be jumped (the take-off is too flat for its far side)");
            }
    } catch (const TrackLayoutError& e) {
        throw TrackLayoutError(file + ": " + e.what());
    }
    return p;
}

void TrackBuilder::Load(const std::string& file) {
    // Named by content (a scene, a level list): it must stay inside the assets folder.
    const std::string full = Assets::Resolve(Assets::Root(), file);
    if (full.empty()) throw TrackLayoutError("\"" + file + "\" is outside the assets folder");
    // Read finishes before Adopt starts, so a layout that fails leaves the previous one in place.
    Adopt(Read(full, file));
}

void TrackBuilder::LoadPlayerFile(const std::string& file) { Adopt(Read(playerPath(file), file)); }

void TrackBuilder::Adopt(std::unique_ptr<Parsed> p) {
    parsed_ = std::move(p);
    // Lets the next Build spawn the new layout instead of returning early.
    built_ = false;
    // The centre line is there from the load on, for whoever plans by it.
    TrackCentreLine* line = gameObject().GetComponent<TrackCentreLine>();
    // An existing component is assigned again rather than replaced, so those holding it see the
    // new line.
    if (!line) line = gameObject().AddComponent<TrackCentreLine>();
    line->Assign(*parsed_->path);
}

// Makes the same checks as LoadPlayerFile and drops the result; "" means the file passed, anything
// else is the error text.
std::string TrackBuilder::Check(const std::string& file) {
    try {
        Read(playerPath(file), file);
    } catch (const TrackLayoutError& e) {
        return e.what();
    }
    return "";
}

void TrackBuilder::Awake() {
    if (!override().empty()) {
        // A layout given on the command line takes the place of the first level that plays.
        const std::string file = override();
        // Cleared before the load, so a bad file is not tried again by a later builder. The name
        // was copied first because override() returns a reference.
        override().clear();
        try {
            LoadPlayerFile(file);
            // Changed only after the load succeeds; on failure the layout the scene had loaded
            // keeps its name and is the one built.
            layout.file = file;
        } catch (const TrackLayoutError& e) {
            Log::Error(std::string("--level: ") + e.what());
        }
    }
    Build();
}

bool TrackBuilder::Build() {
    if (built_ || !parsed_) return built_;
    built_ = true;
    // Removed from the parsed layout itself before anything is built from it, so turning `hazards`
    // on later has no effect until the layout is loaded again.
    if (!hazards) std::erase_if(parsed_->layout.items, [](const TrackItem& it) { return it.kind == ItemKind::Hazard; });
    const TrackPath& path = *parsed_->path;
    const TrackLayout& l = parsed_->layout;
    // What the level stands on and what stands around it, drawn only; the markings of moving
    // and tilting pieces go into the road, to move with them.
    const TrackTheme* theme = TrackTheme::Find(l.theme);
    // An unknown theme falls back to the default one, and a seed of 0 means one derived from the
    // layout's file name.
    TrackScenery scenery(path, theme ? *theme : TrackTheme::Default(), l.ground,
                         l.seed ? l.seed : TrackScatter::SeedOf(layout.file), layout.file);
    TrackRoadBuilder road(path, &HazardFile);
    // Captures scenery by reference, so scenery has to outlive the road builder's use of this
    // callback.
    road.SetMarkings([&scenery](int i, const Vec3& origin, const Quat& rotation) {
        return scenery.PieceMarkings(i, origin, rotation);
    });
    TrackFailureVolumes fail(path);
    TrackPlacer placer(path, &exists, &HazardFile);
    json track = tj::Node("Track");
    track["children"] = json::array({road.Build(), fail.Build(), placer.Items("."), placer.FinishVolume()});
    // The layout's environment, if it has one, becomes a component of the Track node.
    if (l.environment) track["components"] = json::array({*l.environment});
    track["children"].push_back(scenery.Build());

    // A failed spawn stops here, before any spot is moved or the intro staged.
    if (!Spawn(std::move(track), parsed_->fullPath, "the level")) return false;
    // Spots the rest of the scene refers to, where the road puts them.
    auto place = [&](const char* name, const TrackPose& p) -> Transform* {
        // A scene without the named object skips that spot, and the null result tells the callers
        // below to skip what hangs on it.
        Transform* t = transform().Find(name);
        if (!t) return nullptr;
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        return t;
    };
    place("StartPoint", placer.StartPoint());
    if (Transform* fp = place("FinishPoint", placer.FinishPoint())) {
        // Matched to FinishPoint's children by order: car, dancer, camera. Reordering those
        // children in the scene would swap their places; with fewer than three, the rest are
        // skipped.
        const TrackPose spots[3] = {placer.CarSpot(parkedHeight), placer.DancerSpot(), placer.CameraSpot()};
        for (size_t i = 0; i < 3 && i < fp->childCount(); ++i) {
            fp->GetChild(i)->SetLocalPosition(spots[i].position);
            fp->GetChild(i)->SetLocalRotation(spots[i].rotation);
        }
    }
    place("FinishCamera", placer.FinishCamera());
    // Item distances count from the start line, so startS is added: s = 50 with startS 20 stands
    // at 70. A road 10 wide there gives a box 14 wide.
    for (const TrackItem& it : parsed_->layout.items)
        if (it.kind == ItemKind::Tutorial)
            if (Transform* t = place("CheckpointTutorial", placer.At(path.startS() + it.s)))
                // Across this road, as wide as it is there and a little more.
                if (auto* box = t->gameObject().GetComponent<BoxCollider>())
                    box->SetSize(Vec3(path.At(path.startS() + it.s).width + 4, 6, 2));
    Stage();
    return true;
}

// Wraps a JSON node built in memory as a template set of one and instantiates it as a prefab under
// this object. An empty `file` means the node counts as coming from the layout's own file. Returns
// null, after logging, when that fails.
GameObject* TrackBuilder::Spawn(json entry, const std::string& file, const std::string& what) {
    // Copied out first, because entry is moved away below and the name is needed again as the key.
    const std::string name = entry.value("name", "GameObject");
    auto set = std::make_shared<TemplateSet>();
    (*set)[name] = TemplateSource{name, std::move(entry), file.empty() ? parsed_->fullPath : file, "(built from the layout)"};
    auto data = std::make_shared<PrefabData>();
    data->set = set;
    // Points into the set, which data also holds, so the pointer lasts as long as data does.
    data->source = &set->at(name);
    Prefab prefab;
    prefab.data = data;
    GameObject* built = Instantiate(prefab, &transform());
    if (!built)
        Log::Error("TrackBuilder on \"" + gameObject().path() + "\": " + what + " could not be built from " + layout.file);
    return built;
}

// How the level begins and what it shows besides the road, from the layout and the road.
void TrackBuilder::Stage() {
    const TrackLayout& l = parsed_->layout;
    float delay = countdownDelay;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(delay >= 0 && delay <= kMaxCountdownDelay)) {
        Log::Error("TrackBuilder on \"" + gameObject().path() + "\": countdownDelay " + std::to_string(delay) +
                   " is out of range (0.." + std::to_string(static_cast<int>(kMaxCountdownDelay)) +
                   " s); the countdown starts without waiting");
        delay = 0;
    }
    TrackIntro intro(*parsed_->path, &exists);
    // The track already stands by now, so a layout error in the intro is logged and the level goes
    // on without it.
    try {
        for (TrackIntro::Piece& p : intro.Pieces(delay)) {
            // The name has to be read before the entry is moved into Spawn.
            const std::string what = "its " + p.entry.value("name", std::string("intro"));
            Spawn(std::move(p.entry), p.file, what);
        }
    } catch (const TrackLayoutError& e) {
        Log::Error("TrackBuilder on \"" + gameObject().path() + "\": " + e.what() + "; the level starts without its intro");
    }
    // A camera that already has a LookAt keeps it as it is, enabled or not.
    if (l.finishLookAt)
        if (Transform* cam = transform().Find("FinishCamera"))
            // Off until the level controller switches it on at the clear.
            if (!cam->gameObject().GetComponent<LookAt>()) cam->gameObject().AddComponent<LookAt>()->SetEnabled(false);
}

}  // namespace st
