#pragma once
#include <filesystem>

namespace st {

// The user's folders by the XDG rules: the variable when it holds an absolute path, else the
// fallback under the home folder. Empty when there is no home folder at all.
class UserDirs {
public:
    static std::filesystem::path Data();   // $XDG_DATA_HOME, else ~/.local/share
    static std::filesystem::path State();  // $XDG_STATE_HOME, else ~/.local/state
    static std::filesystem::path Config(); // $XDG_CONFIG_HOME, else ~/.config

private:
    static std::filesystem::path Resolve(const char* variable, const char* fallbackUnderHome);
};

}  // namespace st
