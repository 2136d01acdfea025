#pragma once
#include <string>

namespace st {

// Why a load or a show did not happen.
struct AdError {
    enum Code : int {
        InternalError = 0,
        InvalidRequest = 1,  // unknown unit, or a unit of another format
        NetworkError = 2,
        NoFill = 3,
        NotReady = 4,        // shown before it loaded, or shown a second time
    };
    int code = InternalError;
    std::string message;
};

}  // namespace st
