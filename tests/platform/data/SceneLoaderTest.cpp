/*
 * Loads scenes from JSON text and files and checks what comes out: field values, references,
 * template copies, includes and the wording of errors. The Loaded component supplies the fields
 * the tests need, and its registration gives the JSON keys and the names in the expected messages.
 * A successful load only builds a Scene; handing it to the runtime with ReplaceScene is what wakes
 * its components, which g_awakes counts. The Loader fixture zeroes that count before a test, so
 * the numbers expected are totals since the test began. The same kGood scene feeds the reading,
 * template and round trip tests.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "platform/app/StateDump.h"
#include "platform/data/Assets.h"
#include "platform/data/Instantiate.h"
#include "platform/data/MethodBinding.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "support/CaseName.h"
#include "support/TestWorld.h"

namespace st {
namespace {

// The unnamed namespace closes after this enum because EnumNames has to be specialized in a
// namespace that encloses the template, and an unnamed one inside st does not.
enum class Shape { Box, Ball };
}  // namespace
template <>
struct EnumNames<Shape> {
    // The strings are what a scene writes for the value, and the error for an unknown one lists
    // them in this order: "one of: Box, Ball".
    static constexpr std::pair<const char*, Shape> values[] = {{"Box", Shape::Box}, {"Ball", Shape::Ball}};
};
namespace {

int g_awakes = 0;

class Loaded : public Component {
public:
    int count = 3;
    float speed = 1.5f;
    bool on = false;
    std::string label = "x";
    Vec3 offset{0};
    Shape shape = Shape::Box;
    std::vector<int> levels;
    Ref<GameObject> panel;
    Ref<Loaded> peer;
    std::vector<Ref<GameObject>> roots;
    Prefab effect;
    std::vector<MethodBinding> onClick;
    // Not registered below; only Take writes it, so a changed value proves that a binding was
    // invoked.
    int got = 0;
    void Awake() override { ++g_awakes; }
    void Take(int v) { got = v; }
};
// The strings are the keys used in kGood and in the error cases, so renaming one means changing
// those texts too.
ST_COMPONENT(Loaded) {
    t.Field("count", &Loaded::count);
    t.Field("speed", &Loaded::speed);
    t.Field("on", &Loaded::on);
    t.Field("label", &Loaded::label);
    t.Field("offset", &Loaded::offset);
    t.Field("shape", &Loaded::shape);
    t.Field("levels", &Loaded::levels);
    t.Field("panel", &Loaded::panel);
    t.Field("peer", &Loaded::peer);
    t.Field("roots", &Loaded::roots);
    t.Field("effect", &Loaded::effect);
    t.Field("onClick", &Loaded::onClick);
    // Registered by name so that an onClick entry can reach it. Its int parameter is what the "bad
    // binding" case checks its arg against.
    t.Method("Take", &Loaded::Take);
}

class Loader : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Zeroed after the base set-up, so anything woken there is not counted.
        g_awakes = 0;
    }
    std::unique_ptr<Scene> Load(const std::string& text) { return SceneLoader::LoadText(text, "test.json"); }
    // Gives the message of a failed load, or an empty string if the text loads. An empty string
    // cannot match an expected message, since those start with "test.json: ". Exceptions of other
    // types pass through and fail the test.
    std::string ErrorOf(const std::string& text) {
        try {
            Load(text);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "";
    }
};

// The Manager refers to "#other" and "Other", which come after it, so references can only be
// resolved once the objects are built. It also mixes the ways to name a target: a path
// (Canvas/Pause), an id (#canvas), a template (@Spark) and, inside the template, a path from its
// own root (./Glow).
const char* kGood = R"({
  "name": "good",
  "templates": {
    "Spark": { "name": "Spark", "components": [ { "type": "Loaded", "panel": "./Glow", "count": 9 } ],
               "children": [ { "name": "Glow" } ] }
  },
  "objects": [
    { "name": "Canvas", "id": "canvas", "children": [ { "name": "Pause", "active": false } ] },
    { "name": "Manager", "tag": "Player", "layer": 3,
      "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2 },
      "components": [
        { "type": "Loaded", "count": 7, "speed": 2, "on": true, "label": "hi", "offset": [1, 0, -1],
          "shape": "Ball", "levels": [1, 2, 3], "panel": "Canvas/Pause",
          "peer": { "path": "#other", "component": "Loaded" }, "roots": ["#canvas", "Manager"],
          "effect": "@Spark",
          "onClick": [ { "target": "Other", "component": "Loaded", "method": "Take", "arg": 5 } ] }
      ] },
    { "name": "Other", "id": "other", "components": [ { "type": "Loaded", "enabled": false } ] }
  ]
})";

TEST_F(Loader, ReadsEveryKindOfFieldAndResolvesReferences) {
    auto s = Load(kGood);
    EXPECT_EQ(g_awakes, 0);  // built, not woken
    rt->ReplaceScene(std::move(s));
    // The Manager's and Other's components make two; the one inside the Spark template does not
    // count until it is instantiated.
    EXPECT_EQ(g_awakes, 2);  // the disabled one still wakes
    GameObject* m = rt->Find("Manager");
    ASSERT_NE(m, nullptr);
    auto* l = m->GetComponent<Loaded>();
    EXPECT_EQ(l->count, 7);
    EXPECT_EQ(l->speed, 2.0f);
    EXPECT_TRUE(l->on);
    EXPECT_EQ(l->label, "hi");
    EXPECT_EQ(l->offset, Vec3(1, 0, -1));
    EXPECT_EQ(l->shape, Shape::Ball);
    EXPECT_EQ(l->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l->panel.get(), rt->Find("Canvas/Pause"));
    EXPECT_EQ(l->peer.get(), rt->Find("Other")->GetComponent<Loaded>());
    // Stops the test here if the size is wrong, because the next line indexes the list.
    ASSERT_EQ(l->roots.size(), 2u);
    EXPECT_EQ(l->roots[0].get(), rt->Find("Canvas"));
    EXPECT_EQ(m->tag, "Player");
    EXPECT_EQ(m->layer(), 3);
    EXPECT_EQ(m->transform().position(), Vec3(1, 2, 3));
    // Compared with a tolerance, as the angle is worked out from the stored rotation, while the
    // position must come back exactly.
    EXPECT_NEAR(m->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(rt->Find("Other")->GetComponent<Loaded>()->enabled());

    ASSERT_EQ(l->onClick.size(), 1u);
    // Goes through the binding to Take(5) on Other, whose component is disabled: that does not
    // stop the call.
    EXPECT_TRUE(l->onClick[0].Invoke());
    EXPECT_EQ(rt->Find("Other")->GetComponent<Loaded>()->got, 5);
}

TEST_F(Loader, TemplatesInstantiateWithTheirOwnLocalReferences) {
    rt->ReplaceScene(Load(kGood));
    auto* l = rt->Find("Manager")->GetComponent<Loaded>();
    GameObject* a = Instantiate(l->effect, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    GameObject* b = Instantiate(l->effect, &rt->Find("Canvas")->transform());
    ASSERT_TRUE(a && b);
    // The panel "./Glow" has to be the instance's own child, not the template's. The conditional
    // keeps a missing Glow from being dereferenced.
    EXPECT_EQ(a->GetComponent<Loaded>()->panel.get(), a->transform().Find("Glow") ? &a->transform().Find("Glow")->gameObject() : nullptr);
    EXPECT_NE(a->GetComponent<Loaded>()->panel.get(), b->GetComponent<Loaded>()->panel.get());
    EXPECT_EQ(a->GetComponent<Loaded>()->count, 9);
    EXPECT_EQ(a->transform().position(), Vec3(5, 0, 0));
    EXPECT_EQ(b->path(), "Canvas/Spark");
    // Two from the scene plus one for each of a and b. Keep this check ahead of the copy below,
    // which is a further instance.
    EXPECT_EQ(g_awakes, 4);  // instances wake at once

    // A copy of a live object points its inner references at the copy.
    GameObject* c = Instantiate(*a);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<Loaded>()->panel.get(), &c->transform().Find("Glow")->gameObject());
}

// One scene text that must be refused, with the complete message it must give.
struct BadCase {
    const char* what;
    const char* text;
    const char* message;  // the whole message after "test.json: "
};
// GoogleTest finds this by argument lookup and prints the case by its label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class LoaderErrors : public Loader, public ::testing::WithParamInterface<BadCase> {};

// The messages are compared whole, so a change of wording in the loader has to be repeated in the
// table below.
TEST_P(LoaderErrors, NameFilePathAndProblemAndBuildNothing) {
    const BadCase& c = GetParam();
    EXPECT_EQ(ErrorOf(c.text), std::string("test.json: ") + c.message) << c.what;
    EXPECT_EQ(g_awakes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        BadCase{"malformed", "{\n  \"objects\": [\n    { \"name\": }\n  ]\n}", "line 3, column 15: malformed JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        BadCase{"unknown type", R"({"objects":[{"components":[{"type":"Nope"}]}]})",
                "/objects/0/components/0/type: unknown component type \"Nope\""},
        BadCase{"unknown field", R"({"objects":[{"components":[{"type":"Loaded","cont":1}]}]})",
                "/objects/0/components/0/cont: unknown field \"cont\" of Loaded"},
        BadCase{"wrong value", R"({"objects":[{"components":[{"type":"Loaded","count":"many"}]}]})",
                "/objects/0/components/0/count: expected an integer, got \"many\""},
        BadCase{"bad enum", R"({"objects":[{"components":[{"type":"Loaded","shape":"Cone"}]}]})",
                "/objects/0/components/0/shape: unknown value \"Cone\" (one of: Box, Ball)"},
        BadCase{"enum number out of range", R"({"objects":[{"components":[{"type":"Loaded","shape":7}]}]})",
                "/objects/0/components/0/shape: unknown value 7 (one of: Box, Ball)"},
        BadCase{"bad array item", R"({"objects":[{"components":[{"type":"Loaded","levels":[1,"x"]}]}]})",
                "/objects/0/components/0/levels: [1]: expected an integer, got \"x\""},
        BadCase{"missing path", R"({"objects":[{"children":[{"components":[{"type":"Loaded","panel":"Nowhere/X"}]}]}]})",
                "/objects/0/children/0/components/0/panel: no object at path \"Nowhere/X\""},
        BadCase{"missing id", R"({"objects":[{"components":[{"type":"Loaded","panel":"#ghost"}]}]})",
                "/objects/0/components/0/panel: no object with id \"ghost\""},
        BadCase{"component missing", R"({"objects":[{"name":"A"},{"components":[{"type":"Loaded","peer":"A"}]}]})",
                "/objects/1/components/0/peer: object \"A\" has no component of the referenced type"},
        BadCase{"unknown object key", R"({"objects":[{"nmae":"A"}]})",
                "/objects/0/nmae: unknown key \"nmae\" (expected name, id, tag, layer, active, transform, components, children)"},
        BadCase{"bad layer", R"({"objects":[{"layer":40}]})", "/objects/0/layer: expected a layer number 0..31"},
        BadCase{"duplicate id", R"({"objects":[{"id":"a"},{"id":"a"}]})", "/objects/1/id: id \"a\" is used twice"},
        BadCase{"missing template", R"({"objects":[{"components":[{"type":"Loaded","effect":"@Nope"}]}]})",
                "/objects/0/components/0/effect: no template named \"Nope\""},
        BadCase{"broken template", R"({"templates":{"T":{"components":[{"type":"Loaded","panel":"./Missing"}]}},"objects":[]})",
                "/templates/T/components/0/panel: no object at \"./Missing\" inside the template"},
        BadCase{"bad binding", R"({"objects":[{"name":"A","components":[{"type":"Loaded","onClick":[{"target":"A","component":"Loaded","method":"Take","arg":"five"}]}]}]})",
                "/objects/0/components/0/onClick: [0]: Loaded.Take takes int, not \"five\""},
        BadCase{"include escaping", R"({"objects":[{"include":"../../etc/passwd"}]})",
                "/objects/0/include: \"../../etc/passwd\" is outside the assets folder"},
        BadCase{"number beyond any type", R"({"objects":[{"layer":3e33333333}]})",
                "malformed JSON: [json.exception.out_of_range.406] number overflow parsing '3e33333333'"},
        BadCase{"integer beyond int", R"({"objects":[{"components":[{"type":"Loaded","count":18446744073709551615}]}]})",
                "/objects/0/components/0/count: integer out of range: 18446744073709551615"},
        BadCase{"transform key", R"({"objects":[{"transform":{"pos":[0,0,0]}}]})",
                "/objects/0/transform/pos: unknown key \"pos\" (expected position, rotation, scale)"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return test::CaseName(info.param.what); });

TEST_F(Loader, IncludesPullInFilesWithOverridesAndTheirErrorsNameTheirFile) {
    namespace fs = std::filesystem;
    // The assets root is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const std::string oldRoot = Assets::Root();
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("stunt_assets_" + std::to_string(::getpid()));
    fs::create_directories(root / "levels");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the loader reads it.
    std::ofstream(root / "levels" / "one.json") << R"({"objects":[{"name":"LevelRoot","children":[{"name":"Finish"}]}]})";
    // Puts true in an integer field and a word in a float field; the load is expected to stop over
    // the second.
    std::ofstream(root / "levels" / "bad.json") << R"({"objects":[{"components":[{"type":"Loaded","count":true,"speed":"fast"}]}]})";
    // Include paths are looked up from this root, so it has to be set before the first LoadFile.
    Assets::SetRoot(root.string());
    const std::string scenePath = (root / "main.json").string();
    std::ofstream(scenePath) << R"({"objects":[{"name":"Levels","children":[
        {"include":"levels/one.json","name":"Level1"},
        {"include":"levels/one.json","name":"Level2","active":false}]}]})";
    auto s = SceneLoader::LoadFile(scenePath);
    ASSERT_NE(s, nullptr);
    // The included root is called LevelRoot in its file. Being found as Level2 shows that the name
    // beside the include wins, while the child Finish still comes from the file.
    EXPECT_NE(s->Find("Levels/Level2/Finish"), nullptr);
    EXPECT_FALSE(s->Find("Levels/Level2")->activeSelf());

    std::ofstream(scenePath) << R"({"objects":[{"include":"levels/bad.json"}]})";
    try {
        SceneLoader::LoadFile(scenePath);
        // Records the failure and carries on, so that the root is still restored and the folder
        // removed.
        ADD_FAILURE() << "loaded a broken include";
    } catch (const SceneLoadError& e) {
        // Both the file name and the path belong to the included file: objects/0 counts from the
        // top of bad.json, not of main.json.
        EXPECT_STREQ(e.what(), "levels/bad.json: /objects/0/components/0/speed: expected a number, got \"fast\"");
    }
    Assets::SetRoot(oldRoot);
    fs::remove_all(root);
}

TEST_F(Loader, LoadDumpLoadRoundTripKeepsTheState) {
    rt->ReplaceScene(Load(kGood));
    const auto first = StateDump::Capture(*rt);
    // Write every object back out as scene entries and load them again.
    nlohmann::json doc = {{"templates", {{"Spark", {{"name", "Spark"}}}}}, {"objects", nlohmann::json::array()}};
    // The Manager's effect is written as a reference to Spark, so the document carries a template
    // of that name; without one the load would fail with "no template named".
    for (GameObject* root : rt->activeScene().roots()) doc["objects"].push_back(ObjectToEntry(*root));
    // Goes through text rather than passing the JSON value, so the second scene is read the same
    // way as the first.
    rt->ReplaceScene(SceneLoader::LoadText(doc.dump(), "again.json"));
    auto second = StateDump::Capture(*rt);
    EXPECT_EQ(first["objects"], second["objects"]);
}

}  // namespace
}  // namespace st
