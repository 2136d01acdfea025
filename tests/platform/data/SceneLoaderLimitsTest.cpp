// Hostile or broken content ends the load with one message instead of exhausting the stack, the
// clock or the files outside the assets folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/ads/AdSettings.h"
#include "platform/app/AutomationScript.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"
#include "support/TestWorld.h"

namespace st {
namespace {
namespace fs = std::filesystem;

class LimitProbe : public Component {
public:
    int count = 0;
};
ST_COMPONENT(LimitProbe) { t.Field("count", &LimitProbe::count); }

// Returns the load error as text, or a marker when the load succeeds, so a test can compare either
// outcome with the message it expects. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const SceneLoadError& e) {
        return e.what();
    }
    return "(loaded)";
}

// Wraps inner in the given number of open and close pieces: two levels of "[" and "]" around "1"
// give "[[1]]". It loops rather than recurses, so 100000 levels cost no stack here.
std::string Nested(int levels, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    // This is the exact final length, so the text doesn't have to be moved while it grows.
    text.reserve(levels * (open.size() + close.size()) + inner.size());
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

using LoaderLimits = test::TestWorld;

TEST_F(LoaderLimits, DeeplyNestedObjectsFailTheLoadWithAMessage) {
    const std::string deep =
        "{\"objects\":[" + Nested(100000, "{\"children\":[", "{}", "]}") + "]}";
    const std::string error = ErrorOf([&] { SceneLoader::LoadText(deep, "deep.json"); });
    // rfind with position 0 tests only the start of the text. The path in the message can be long,
    // so a failure prints just its first 200 characters.
    EXPECT_EQ(error.rfind("deep.json: /objects/0/children/0/children/0/", 0), 0u) << error.substr(0, 200);
    EXPECT_NE(error.find(": objects nested more than 256 levels deep"), std::string::npos) << error.substr(0, 200);

    // A deep but reasonable hierarchy still loads.
    const std::string fine = "{\"objects\":[" + Nested(200, "{\"name\":\"n\",\"children\":[", "{}", "]}") + "]}";
    auto scene = SceneLoader::LoadText(fine, "fine.json");
    // The 200 levels stay under the limit of 256, and looking up a path of eight names shows that
    // the nesting was kept.
    EXPECT_NE(scene->Find("n/n/n/n/n/n/n/n"), nullptr);
}

TEST_F(LoaderLimits, ADeeplyNestedValueIsDescribedBriefly) {
    const std::string text = R"({"objects":[{"components":[{"type":"LimitProbe","count":)" +
                             Nested(100000, "[", "1", "]") + "}]}]}";
    const std::string error = ErrorOf([&] { SceneLoader::LoadText(text, "value.json"); });
    // The whole message is compared, which proves that only five of the 100000 brackets are
    // quoted.
    EXPECT_EQ(error, "value.json: /objects/0/components/0/count: expected an integer, got [[[[[...]]]]]");
}

// Gives each test a folder tree of its own on disk, with an assets root and a sibling folder
// outside it for links to point to. The assets root is shared state, so the old one is kept and
// put back.
class AssetFolder : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        oldRoot_ = Assets::Root();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        base_ = fs::temp_directory_path() / ("stunt_limits_" + std::to_string(::getpid()));
        // Removes what a crashed run with the same process id may have left behind.
        fs::remove_all(base_);
        root_ = base_ / "assets";
        fs::create_directories(root_ / "levels");
        fs::create_directories(base_ / "outside");
        Assets::SetRoot(root_.string());
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot_);
        fs::remove_all(base_);
        TestWorld::TearDown();
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a load reads it.
    void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    // Writes the text as the main scene and loads it from disk, so includes resolve as they would
    // for a real scene file. Each call overwrites the previous main scene.
    std::string LoadError(const std::string& sceneText) {
        Write(root_ / "main.json", sceneText);
        return ErrorOf([&] { SceneLoader::LoadFile((root_ / "main.json").string()); });
    }
    static std::string File(int i) { return std::string("f").append(std::to_string(i)).append(".json"); }
    std::string oldRoot_;
    fs::path base_, root_;
};

TEST_F(AssetFolder, AnIncludeFanOutFailsWithAMessage) {
    // Each file includes the next eight times: 8^12 files of work if nothing stopped it.
    constexpr int kLevels = 12;
    for (int i = 0; i < kLevels; ++i) {
        std::string objects;
        // With i = 0 this writes eight includes of f1.json, separated by commas, into f0.json.
        for (int k = 0; k < 8; ++k) objects.append(k ? "," : "").append("{\"include\":\"").append(File(i + 1)).append("\"}");
        Write(root_ / "levels" / File(i), "{\"objects\":[" + objects + "]}");
    }
    Write(root_ / "levels" / File(kLevels), R"({"objects":[{"name":"leaf"}]})");
    // The files are few and tiny and none includes itself, so only a count over the whole load can
    // stop the growth.
    const std::string error = LoadError(R"({"objects":[{"include":"levels/f0.json"}]})");
    EXPECT_NE(error.find("more than 4096 includes in one load"), std::string::npos) << error;

    // The same shape, small, loads.
    Write(root_ / "levels" / "f10.json", R"({"objects":[{"name":"leaf"}]})");
    Write(root_ / "main.json", R"({"objects":[{"include":"levels/f8.json"}]})");
    // f10.json is now a leaf, so f8 includes f9 eight times and each of those includes f10 eight
    // times: 8 * 8 = 64 roots from 1 + 8 + 64 = 73 includes, far below the limit.
    EXPECT_EQ(SceneLoader::LoadFile((root_ / "main.json").string())->roots().size(), 64u);
}

TEST_F(AssetFolder, IncludesThroughALinkOutOfTheFolderAreRefused) {
    Write(base_ / "outside" / "secret.json", R"({"objects":[{"name":"Secret"}]})");
    fs::create_symlink(base_ / "outside" / "secret.json", root_ / "levels" / "link.json");
    fs::create_directory_symlink(base_ / "outside", root_ / "shared");
    // One path ends in a linked file and the other passes through a linked folder. Both look as if
    // they stay inside the assets folder, so the links have to be resolved to tell.
    for (const char* include : {"levels/link.json", "shared/secret.json"}) {
        SCOPED_TRACE(include);
        EXPECT_EQ(LoadError(std::string(R"({"objects":[{"include":")") + include + "\"}]}"),
                  std::string("main.json: /objects/0/include: \"") + include + "\" is outside the assets folder");
    }
    // A link that stays inside is fine.
    Write(root_ / "levels" / "real.json", R"({"objects":[{"name":"Real"}]})");
    fs::create_symlink(root_ / "levels" / "real.json", root_ / "levels" / "alias.json");
    Write(root_ / "main.json", R"({"objects":[{"include":"levels/alias.json"}]})");
    EXPECT_NE(SceneLoader::LoadFile((root_ / "main.json").string())->Find("Real"), nullptr);
}

TEST_F(AssetFolder, AFifoOrAFolderWhereAFileBelongsIsRefusedAtOnce) {
    const fs::path fifo = root_ / "levels" / "pipe.json";
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. The kind of file has to be checked first, or the load would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(LoadError(R"({"objects":[{"include":"levels/pipe.json"}]})"),
              "main.json: /objects/0/include: cannot read \"levels/pipe.json\": it is not a regular file");
    EXPECT_EQ(LoadError(R"({"objects":[{"include":"levels"}]})"),
              "main.json: /objects/0/include: cannot read \"levels\": it is a directory");
    // For the top file there is no include position to report, so the message starts with the path
    // that was passed in.
    EXPECT_EQ(ErrorOf([&] { SceneLoader::LoadFile(fifo.string()); }),
              fifo.string() + ": cannot read the file: it is not a regular file");

    std::string error;
    AutomationScript script;
    // These two loaders report failure through their result and the error text instead of
    // throwing, and they have to refuse the FIFO without waiting as well.
    EXPECT_FALSE(script.Load(fifo.string(), error));
    EXPECT_EQ(error, fifo.string() + ": cannot read the script");
    AdSettings settings;
    EXPECT_FALSE(AdSettings::LoadFile(fifo.string(), settings, error));
    EXPECT_EQ(error, fifo.string() + ": cannot read the ad settings");
}

}  // namespace
}  // namespace st
