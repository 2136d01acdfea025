// The hazard templates under assets/templates/hazards/: each loads, runs, and can be placed
// several times, every reference inside an instance pointing into that instance.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HazardWorld.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "track/Bridge.h"
#include "track/ThorsHammer.h"
#include "track/stophammersound.h"

namespace st {
namespace {

namespace fs = std::filesystem;
const fs::path kTemplates = fs::path(STUNT_SOURCE_ASSETS) / "templates" / "hazards";

// Directory order is unspecified, so the names are sorted to keep the order of the parameterised
// tests stable. The stem is used both to build the include path and to find the placed object.
std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kTemplates))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened reads as an empty string, so a template the generator did not write
// shows up as a difference in the comparison below.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The TEST_F tests below use this fixture too. They have no parameter and must not call GetParam,
// which is why PlaceTwice takes the name as an argument.
class HazardTemplates : public test::HazardWorld, public ::testing::WithParamInterface<std::string> {
protected:
    // Two placements of one template: at the origin and 60 m to the right turned a quarter.
    void PlaceTwice(const std::string& name) {
        // The include sits under A and again under B, so for "BridgeRide" the two instances are
        // found at "A/BridgeRide" and "B/BridgeRide". Those prefixes are what the reference check
        // relies on.
        const std::string inc = R"({"include": "templates/hazards/)" + name + R"(.json"})";
        const std::string text = R"({"objects": [
            {"name": "A", "children": [)" + inc + R"(]},
            {"name": "B", "transform": {"position": [60, 0, 0], "rotation": [0, 90, 0]}, "children": [)" + inc + "]}]}";
        rt->ReplaceScene(SceneLoader::LoadText(text, "placed.json"));
    }
    // Every reference field of every component under `root` that names an object names one under `root`.
    static void ExpectReferencesStayInside(GameObject& root) {
        // Works on the JSON that each field writes, so it needs no knowledge of the component
        // types. Under B, "B/BridgeRide/Sphere" passes and "A/BridgeRide/Sphere" fails; a string
        // with neither prefix is taken as ordinary text and ignored.
        for (Component* c : root.GetComponentsInChildren<Component>(true)) {
            // Without type information there are no fields to list, so such a component is passed
            // over.
            if (!c->type()) continue;
            for (const FieldInfo* f : c->type()->AllFields()) {
                const nlohmann::json v = f->write(*c);
                auto check = [&](const nlohmann::json& x) {
                    if (!x.is_string()) return;
                    const std::string path = x.get<std::string>();
                    if (path.rfind("A/", 0) == 0 || path.rfind("B/", 0) == 0) {
                        EXPECT_EQ(path.substr(0, 2), root.name + "/") << c->typeName() << "." << f->key;
                    }
                };
                check(v);
                // A reference may be written as a bare path or as an object with a "path" member,
                // alone or as an array element. Deeper nesting is not searched.
                if (v.is_object() && v.contains("path")) check(v["path"]);
                if (v.is_array())
                    for (const auto& x : v) {
                        check(x);
                        if (x.is_object() && x.contains("path")) check(x["path"]);
                    }
            }
        }
    }
};

TEST_P(HazardTemplates, PlacedTwiceEachInstanceKeepsToItselfAndRuns) {
    const std::string name = GetParam();
    PlaceTwice(name);
    rt->StepSeconds(3);
    for (const char* inst : {"A", "B"}) {
        ASSERT_TRUE(rt->Find(std::string(inst) + "/" + name)) << inst;
        ExpectReferencesStayInside(*rt->Find(inst));
    }
    // Leaving off the first letter matches both "Error" and "error".
    EXPECT_EQ(Log::Count("rror"), 0u) << ::testing::PrintToString(Log::Lines());
}

// The file stem becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, so template file names must keep to those.
INSTANTIATE_TEST_SUITE_P(EachTemplate, HazardTemplates, ::testing::ValuesIn(TemplateNames()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST_F(HazardTemplates, TwoHammerGatesEachHearTheirOwnZones) {
    PlaceTwice("HammerGate");
    rt->Step();
    auto* a = rt->Find("A/HammerGate/Hammer")->GetComponent<ThorsHammer>();
    auto* b = rt->Find("B/HammerGate/Hammer")->GetComponent<ThorsHammer>();
    EXPECT_EQ(a->obj1.get(), rt->Find("A/HammerGate/SoundZone")->GetComponent<hammersound>());
    EXPECT_EQ(b->obj1.get(), rt->Find("B/HammerGate/SoundZone")->GetComponent<hammersound>());
    EXPECT_EQ(rt->Find("B/HammerGate/StopZone")->GetComponent<stophammersound>()->hammersoundobj.get(), b->obj1.get());
    // This replaces the whole scene, so a and b from the hammer gates must not be used after it.
    PlaceTwice("BridgeRide");
    auto* bridgeStart = rt->Find("B/BridgeRide/BridgeStart")->GetComponent<Bridge>();
    EXPECT_EQ(bridgeStart->Sphere->gameObject().path(), "B/BridgeRide/Sphere");
    EXPECT_EQ(bridgeStart->bridgeCamera->path(), "B/BridgeRide/Sphere/BridgeCamera");
}

TEST_F(HazardTemplates, TheCommittedTemplatesAreWhatTheGeneratorWrites) {
    // The probe runs a trivial import, so a machine without a working python3 skips the test
    // instead of failing it.
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("hazard_templates_" + std::to_string(::getpid()));
    const fs::path src = fs::path(STUNT_SOURCE_ASSETS).parent_path();
    const std::string cmd = "python3 '" + (src / "tools/scenegen/hazard_templates.py").string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const std::string& name : TemplateNames())
        EXPECT_EQ(ReadFile(out / (name + ".json")), ReadFile(kTemplates / (name + ".json")))
            << name << ": run python3 tools/scenegen/hazard_templates.py";
    // The loop above starts from the committed names and would miss an extra file from the
    // generator; comparing the counts catches it.
    size_t written = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(out)) ++written;
    EXPECT_EQ(written, TemplateNames().size());
    fs::remove_all(out);
}

}  // namespace
}  // namespace st
