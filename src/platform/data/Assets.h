#pragma once
#include <string>

namespace st {

// Where the game's content lives. Paths in content files are relative to this folder and are
// never allowed to leave it, also not through a symbolic link.
class Assets {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Finds the assets folder: $STUNT_ASSETS, beside the executable (../assets or ./assets), the
    // installed data folder (../share/stunttracks), else the source tree the binary was built from.
    static std::string Locate(const std::string& argv0);
    // Joins `relative` onto `base` (a folder inside the root); empty when the result would leave
    // the root or `relative` is absolute.
    static std::string Resolve(const std::string& baseDir, const std::string& relative);
    // The same against another root folder (a test's, the audio cache's).
    static std::string ResolveUnder(const std::string& root, const std::string& baseDir, const std::string& relative);
    // Reads a whole regular file. A FIFO, a device or a directory is refused at once instead of
    // blocking or failing later; `why` says what was wrong.
    static bool ReadText(const std::string& path, std::string& out, std::string& why);
    static bool ReadText(const std::string& path, std::string& out);
};

}  // namespace st
