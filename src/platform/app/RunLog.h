#pragma once
#include <filesystem>
#include <string>

namespace st {

// Every run keeps its debug log in the user's state folder unless --log says otherwise:
// stunttracks.log is the current run's, stunttracks.1.log and stunttracks.2.log the two runs
// before it. Older logs are removed, so the folder never grows.
class RunLog {
public:
    static constexpr int kKept = 3;

    // $XDG_STATE_HOME/stunttracks, else ~/.local/state/stunttracks; empty without a home folder.
    static std::filesystem::path DefaultFolder();
    // Moves the earlier runs' logs one place down (dropping the oldest) and returns the path
    // of this run's log. Empty, with `why`, when the folder cannot be made.
    static std::filesystem::path Rotate(const std::filesystem::path& folder, std::string& why);
    // The log of the run `age` runs ago (0: this one) in `folder`.
    static std::filesystem::path File(const std::filesystem::path& folder, int age);
};

}  // namespace st
