#pragma once
#include <string>

namespace st {

// The part of --help after the options: every file the game reads or writes, with where it
// is on this machine by default, and the environment variables that move them.
class HelpText {
public:
    static std::string Files();
};

}  // namespace st
