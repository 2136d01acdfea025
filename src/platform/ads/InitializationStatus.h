#pragma once
#include <string>

namespace st {

// What an ad network reports when it has finished initialising.
struct InitializationStatus {
    bool ready = false;
    std::string description;
};

}  // namespace st
