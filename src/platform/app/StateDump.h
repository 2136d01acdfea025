#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace st {

class Runtime;

// The state of a run as JSON: active scene index, time scale, frame count, every profile key,
// and every object by path with its active flag and its components' registered fields.
class StateDump {
public:
    static nlohmann::ordered_json Capture(Runtime& rt);
    // False (and a log line) when the file cannot be written.
    static bool Write(Runtime& rt, const std::string& path);
};

}  // namespace st
