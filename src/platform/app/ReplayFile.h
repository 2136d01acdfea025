#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/InputRecorder.h"
#include "platform/input/InputBindings.h"

namespace st {

// A recorded run: everything a run depends on, so playing it again reaches the same
// state frame for frame. A small JSON file, versioned by `format`:
//   build    the game build that recorded it (a replay of another build is refused);
//   seed, scene, level, bot   the run's command line;
//   levels   the version (a content hash) of every level layout the game could load;
//   profile  the saved values the run started from;
//   script   the automation lines the run executed (its `input`, `touch`, clicks...);
//   frames   how many frames the run lasted;
//   screen   the screen size the run started with;
//   frameUs  a windowed run's frame lengths, as [microseconds, frames in a row] pairs (empty:
//            every frame 1/60 s, as headless);
//   inputs   what the devices fed in, [frame, kind, code, x, y] each (see InputEvent);
//   bindings the keys and buttons in effect, as in assets/input/bindings.json (raw keys mean
//            nothing without them). Optional: replays written before it was kept ran with
//            the shipped bindings, and play with them.
struct ReplayFile {
    static constexpr int kFormat = 2;

    int format = kFormat;
    std::string build;
    uint64_t seed = 1;
    int scene = 0;
    std::string level;  // the --level file, when one was played
    bool bot = false;
    std::map<std::string, std::string> levels;  // name -> version
    std::vector<std::pair<std::string, int>> profile;
    std::string script;
    int64_t frames = 0;
    int screenWidth = 0, screenHeight = 0;
    std::vector<int64_t> frameUs;  // one a frame
    std::vector<RecordedInput> inputs;
    std::optional<InputBindings> bindings;

    bool Save(const std::string& path, std::string& error) const;
    // False with "<path>: <problem>" in `error` for a file that is not a replay of a known format.
    bool Load(const std::string& path, std::string& error);

    // The versions of the level layouts this game has now: every file under <assets>/levels,
    // plus `levelFile` when given (under the name "--level").
    static std::map<std::string, std::string> LevelVersions(const std::string& levelFile);
    // Empty when this replay fits the build and levels given; else what does not match.
    std::string Mismatch(const std::string& currentBuild, const std::map<std::string, std::string>& current) const;
};

}  // namespace st
