#pragma once
#include <string>

namespace st {

// Where the game's content lives. Paths in content files are relative to this folder and are
// never allowed to leave it.
class Assets {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Finds the assets folder: $STUNT_ASSETS, beside the executable (../assets or ./assets),
    // else the source tree the binary was built from.
    static std::string Locate(const std::string& argv0);
    // Joins `relative` onto `base` (a folder inside the root); empty when the result would leave
    // the root or `relative` is absolute.
    static std::string Resolve(const std::string& baseDir, const std::string& relative);
    static bool ReadText(const std::string& path, std::string& out);
};

}  // namespace st
