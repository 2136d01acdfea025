#pragma once
#include <string>

namespace st {

class Runtime;

// The lap a `--benchmark` run drives: a level of the levels mode by its number, or a layout
// file, played by the bot from a fresh profile.
class BenchmarkLap {
public:
    // The layout file to play for `level` ("3" or a path); empty, with `error`, when there is none.
    static std::string LayoutFor(const std::string& level, std::string& error);
    // The level is cleared.
    static bool Over(Runtime& rt);
};

}  // namespace st
