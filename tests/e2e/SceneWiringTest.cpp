// Every control of every scene reaches an operation that exists, and the operations the game
// gives the player are bound to a control. The scenes are the build list's; the bindings are
// found through the field tables (a button's click, press and release lists, clip events, and
// whatever holds a call in a later field), so new scenes, controls and binding fields are
// walked without a change here.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "support/TestWorld.h"

namespace st {
namespace {
using nlohmann::json;

// One call written in a field: who holds it, on which event, and what it calls.
struct Call {
    std::string holder;  // "path: Type.field"
    std::string event;   // click, press, release, or other (clip events, ...)
    std::string target;  // the target object's path ("" when it is gone)
    std::string component, method;
    json arg;
};

// What a field holding calls is for, by its name: onClick, onPress, onRelease, ...
std::string EventOf(const std::string& field) {
    std::string f = field;
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (f.find("click") != std::string::npos) return "click";
    if (f.find("press") != std::string::npos || f.find("down") != std::string::npos) return "press";
    if (f.find("release") != std::string::npos || f.find("up") != std::string::npos) return "release";
    return "other";
}

bool IsCall(const json& v) { return v.is_object() && v.contains("component") && v.contains("method"); }

void CollectCalls(const json& v, const std::string& holder, const std::string& event, std::vector<Call>& out) {
    if (IsCall(v)) {
        Call c{holder, event, v.value("target", json()).is_string() ? v["target"].get<std::string>() : "",
               v["component"].get<std::string>(), v["method"].get<std::string>(), v.value("arg", json())};
        out.push_back(std::move(c));
        return;
    }
    if (v.is_object() || v.is_array())
        for (const auto& x : v) CollectCalls(x, holder, event, out);
}

void CollectStrings(const json& v, std::set<std::string>& out) {
    if (v.is_string()) out.insert(v.get<std::string>());
    if (v.is_object() || v.is_array())
        for (const auto& x : v) CollectStrings(x, out);
}

// Every object of the loaded scenes (the surviving ones included), inactive ones too.
std::vector<GameObject*> AllObjects(Runtime& rt) {
    std::vector<GameObject*> out;
    for (Scene* s : {&rt.activeScene(), &rt.persistentScene()})
        for (const auto& o : s->objects())
            if (!o->destroyed()) out.push_back(o.get());
    return out;
}

struct SceneWiring {
    std::vector<Call> calls;
    std::set<std::string> referenced;  // every string a field holds (paths of referenced objects)
    std::set<std::string> types;       // component types present
    std::vector<const Button*> buttons;
};

SceneWiring Walk(Runtime& rt) {
    SceneWiring w;
    for (GameObject* go : AllObjects(rt)) {
        for (const auto& c : go->components()) {
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
            if (!info) continue;
            for (const TypeInfo* t = info; t; t = t->baseType == typeid(void) ? nullptr : TypeRegistry::Find(t->baseType))
                w.types.insert(t->name);
            if (const auto* b = dynamic_cast<const Button*>(c.get())) w.buttons.push_back(b);
            for (const FieldInfo* f : info->AllFields()) {
                const json v = f->write(*c);
                CollectCalls(v, go->path() + ": " + info->name + "." + f->key, EventOf(f->key), w.calls);
                CollectStrings(v, w.referenced);
            }
        }
    }
    return w;
}

// A problem with one call, or nothing when it reaches a registered operation of a component
// that is there.
std::optional<std::string> Broken(Runtime& rt, const Call& c) {
    const std::string what = c.holder + " -> " + c.component + "." + c.method;
    if (c.target.empty()) return what + ": its target object is gone";
    GameObject* target = rt.Find(c.target);
    if (!target) return what + ": no object \"" + c.target + "\"";
    const TypeInfo* want = TypeRegistry::Find(c.component);
    if (!want) return what + ": no component type " + c.component;
    if (!want->FindMethod(c.method)) {
        bool inherited = false;
        for (const TypeInfo* t = want; t && !inherited;
             t = t->baseType == typeid(void) ? nullptr : TypeRegistry::Find(t->baseType))
            inherited = t->FindMethod(c.method) != nullptr;
        if (!inherited) return what + ": " + c.component + " has no operation " + c.method;
    }
    for (const auto& comp : target->components())
        if (want->isInstance && want->isInstance(*comp)) return std::nullopt;
    return what + ": \"" + c.target + "\" has no " + c.component;
}

struct SceneFile {
    int buildIndex;
    std::string file;
};

std::vector<SceneFile> BuildList() {
    std::ifstream in(std::string(STUNT_SOURCE_ASSETS) + "/scenes/build.json");
    const json doc = json::parse(in, nullptr, true, true);
    std::vector<SceneFile> out;
    for (size_t i = 0; i < doc["scenes"].size(); ++i)
        out.push_back({static_cast<int>(i), doc["scenes"][i].get<std::string>()});
    return out;
}

class SceneWiringTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Assets::SetRoot(STUNT_SOURCE_ASSETS);
        std::string err;
        ASSERT_TRUE(Engine::LoadBuildList(err)) << err;
    }
    // The scene as a scene load leaves it: built, woken, every object of the file there.
    SceneWiring Open(const SceneFile& s) {
        rt->ReplaceScene(SceneLoader::LoadFile(Assets::Root() + "/scenes/" + s.file, s.buildIndex));
        return Walk(*rt);
    }
};

TEST_F(SceneWiringTest, EveryCallOfEveryControlReachesAnOperationThatIsThere) {
    for (const SceneFile& s : BuildList()) {
        SCOPED_TRACE(s.file);
        const SceneWiring w = Open(s);
        std::vector<std::string> broken;
        for (const Call& c : w.calls)
            if (auto why = Broken(*rt, c)) broken.push_back(*why);
        EXPECT_EQ(broken, std::vector<std::string>{});
        // A button with no call of its own is a control only when a component drives it from
        // code (the driving buttons' pedals, a lock that swallows the press): the component
        // refers to it. Anything else is a button that does nothing.
        std::vector<std::string> dead;
        for (const Button* b : w.buttons) {
            const std::string path = b->gameObject().path();
            const bool calls = std::any_of(w.calls.begin(), w.calls.end(),
                                           [&](const Call& c) { return c.holder.rfind(path + ": Button.", 0) == 0; });
            if (!calls && !w.referenced.count(path)) dead.push_back(path);
        }
        EXPECT_EQ(dead, std::vector<std::string>{}) << "buttons that reach nothing";
        std::printf("[ wiring   ] %s: %zu buttons, %zu calls\n", s.file.c_str(), w.buttons.size(), w.calls.size());
    }
}

// An operation a control must reach, in every scene that holds a component of type `when`
// (the operation's owner unless said otherwise). A null argument accepts any.
struct Need {
    const char* when;
    const char* event;
    const char* component;
    const char* method;
    json arg = nullptr;
    bool pressAndRelease = false;  // needs the buttons' press and release calls
    // Known to be missing while its owner wires it (see the coordination board): reported,
    // not failed. Drop the flag once the control is there.
    bool pending = false;
};

std::string Describe(const Need& n) {
    std::string s = std::string(n.event) + " -> " + n.component + "." + n.method;
    if (!n.arg.is_null()) s += "(" + n.arg.dump() + ")";
    return s;
}

const std::vector<Need>& Needs() {
    static const std::vector<Need> needs = {
        // Play: the HUD, the pause panel, the clear and failure panels, the revive prompt.
        {"LevelManager", "click", "LevelManager", "Pause"},
        {"LevelManager", "click", "LevelManager", "Resume"},
        {"LevelManager", "click", "LevelManager", "ReloadScene"},
        {"LevelManager", "click", "LevelManager", "Home"},
        {"LevelManager", "click", "LevelManager", "ResetCar"},
        {"LevelManager", "click", "LevelManager", "SkipLevel"},
        {"LevelManager", "click", "LevelManager", "NextLevel"},
        {"LevelManager", "click", "LevelManager", "Get3TimesClearReward"},
        {"CheckPointManager", "click", "CheckPointManager", "ReviveWithAd"},
        {"RiveManager", "click", "RiveManager", "Decline"},
        {"CarManager", "click", "CarManager", "JumpForward"},
        {"CarManager", "click", "CarManager", "JumpBackward"},
        {"firstmodestartcutscene", "click", "LevelManager", "SkipOpening"},
        {"startanimationnewmode", "click", "startanimationnewmode", "skipstarupanimation"},
        {"startanimationnewmode", "click", "LevelManager", "SkipCutScene"},
        {"checkpointcollider", "click", "checkpointcollider", "timescaleoff"},
        {"checkpointcollider", "click", "checkpointcollider", "disablecolider"},
        // The driving controls: held, not tapped.
        {"LevelManager", "press", "LevelManager", "RacePedal", true, true},
        {"LevelManager", "release", "LevelManager", "RacePedal", false, true},
        {"LevelManager", "press", "LevelManager", "HandBrakeEvent", true, true},
        {"LevelManager", "release", "LevelManager", "HandBrakeEvent", false, true},
        {"CarManager", "press", "CarManager", "Nitro", true, true},
        {"CarManager", "release", "CarManager", "Nitro", false, true},
        {"CarManager", "press", "CarManager", "SetCanReverse", true, true},
        {"CarManager", "release", "CarManager", "SetCanReverse", false, true},
        {"CarManager", "press", "CarManager", "SetBrakeLights", true, true},
        {"CarManager", "release", "CarManager", "SetBrakeLights", false, true},
        // The menu.
        {"MainManager", "click", "MainManager", "ShowLevelsPanel", true},
        {"MainManager", "click", "MainManager", "ShowLevelsPanel", false},
        {"MainManager", "click", "MainManager", "ShowMainPanel", true},
        {"MainManager", "click", "MainManager", "ShowSettingsPanel", true},
        {"MainManager", "click", "MainManager", "ShowSettingsPanel", false},
        {"MainManager", "click", "MainManager", "ShowQuitPanel", true},
        {"MainManager", "click", "MainManager", "ShowQuitPanel", false},
        {"MainManager", "click", "MainManager", "ShowDifficultyWarningPanel", false},
        {"MainManager", "click", "MainManager", "ExitGame"},
        {"MainManager", "click", "MainManager", "OpenLevel"},
        {"MainManager", "click", "MainManager", "OpenDifficultLevel"},
        {"MainManager", "click", "MainManager", "OpenMultiplayerLevel"},
        {"MainManager", "click", "MainManager", "OpenFreeStuntModeLevel"},
        {"MainManager", "click", "MainManager", "LoadGameplay"},
        {"MainManager", "click", "SoundManager", "SetMusic", 0},
        {"MainManager", "click", "SoundManager", "SetMusic", 1},
        {"MainManager", "click", "SoundManager", "SetSound", 0},
        {"MainManager", "click", "SoundManager", "SetSound", 1},
        {"MainManager", "click", "valuesetted", "normalLevelson"},
        {"MainManager", "click", "valuesetted", "difficultLevelson"},
        {"MainManager", "click", "valuesetted", "MultiplayerModeLevelson"},
        {"changemusic", "click", "changemusic", "ChangeMusic"},
        // The garage and the rewards, in the scenes that hold them.
        {"GarageManager", "click", "GarageManager", "ChangeCar", -1},
        {"GarageManager", "click", "GarageManager", "ChangeCar", 1},
        {"GarageManager", "click", "GarageManager", "BuyCar"},
        {"GarageManager", "click", "GarageManager", "SetCurrentCarPlayerPref"},
        {"DailyRewardManager", "click", "DailyRewardManager", "Claim"},
        // The spline race's level switcher and camera.
        {"GameManager", "click", "GameManager", "NextLevel"},
        {"GameManager", "click", "GameManager", "Restart"},
        {"VehicleCamera", "click", "VehicleCamera", "RestCar"},
    };
    return needs;
}

bool ArgMatches(const json& want, const json& got) {
    if (want.is_null()) return true;
    if (want.is_boolean() && got.is_boolean()) return want == got;
    if (want.is_number() && got.is_number()) return want.get<double>() == got.get<double>();
    return want == got;
}

TEST_F(SceneWiringTest, TheGamesOperationsAreReachedFromAControl) {
    const TypeInfo* button = TypeRegistry::Find("Button");
    ASSERT_TRUE(button);
    // Buttons take calls on press and release once they have the fields for it.
    const bool pressCalls = button->FindField("onPress") && button->FindField("onRelease");
    for (const SceneFile& s : BuildList()) {
        SCOPED_TRACE(s.file);
        const SceneWiring w = Open(s);
        std::vector<std::string> missing;
        for (const Need& n : Needs()) {
            if (!w.types.count(n.when) || (n.pressAndRelease && !pressCalls)) continue;
            const bool bound = std::any_of(w.calls.begin(), w.calls.end(), [&](const Call& c) {
                return c.event == n.event && c.component == n.component && c.method == n.method &&
                       ArgMatches(n.arg, c.arg) && c.holder.find(": Button.") != std::string::npos &&
                       !Broken(*rt, c);
            });
            if (bound) continue;
            if (n.pending)
                std::printf("[ pending  ] %s: %s\n", s.file.c_str(), Describe(n).c_str());
            else
                missing.push_back(Describe(n));
        }
        EXPECT_EQ(missing, std::vector<std::string>{}) << "operations no control reaches";
    }
}

}  // namespace
}  // namespace st
