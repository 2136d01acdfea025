#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/Assets.h"
#include "support/RunBinary.h"

namespace st::test {

// An assets folder of a test's own for layout files, with the game's templates, materials and
// sound effects (which the road and what stands on it use), so a scene can name its layout as the game does:
// "levels/<name>". The game's folder is the assets folder again when it goes.
class LayoutFolder {
public:
    LayoutFolder() : oldRoot_(Assets::Root()) {
        namespace fs = std::filesystem;
        fs::create_directories(root / "levels");
        for (const char* d : {"templates", "materials"})
            fs::copy(fs::path(STUNT_SOURCE_ASSETS) / d, root / d, fs::copy_options::recursive);
        fs::copy(fs::path(STUNT_SOURCE_ASSETS) / "audio", root / "audio");  // the effects, not the music below
        Assets::SetRoot(root.string());
    }
    ~LayoutFolder() { Assets::SetRoot(oldRoot_); }
    LayoutFolder(const LayoutFolder&) = delete;
    LayoutFolder& operator=(const LayoutFolder&) = delete;

    // Writes levels/<name> and returns that name, as a scene names it.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(root / "levels" / name) << text;
        return "levels/" + name;
    }

    TempDir dir{"layouts"};
    std::filesystem::path root = dir.path / "assets";

private:
    std::string oldRoot_;
};

}  // namespace st::test
