#pragma once
#include <string>

namespace st {

// What build of the game this is: the release version and the commit it was built from.
class BuildInfo {
public:
    static const char* Version();
    static const char* Commit();
    // "0.9.0 (commit abc123)": the --version line, and what a replay file names as its build.
    static std::string Describe();
};

}  // namespace st
