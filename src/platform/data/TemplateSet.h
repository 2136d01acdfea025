#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace st {

// A template as written in a scene file.
struct TemplateSource {
    std::string name;
    nlohmann::json object;  // one object entry, as in a scene file
    std::string file;       // where it was written, for messages
    std::string jsonPath;
};

// Every template of a scene file and what it includes, by name.
struct TemplateSet : std::map<std::string, TemplateSource> {
    using std::map<std::string, TemplateSource>::map;
};

struct PrefabData {
    // Every template of the file it came from (templates may name other templates).
    std::shared_ptr<const TemplateSet> set;
    const TemplateSource* source = nullptr;  // points into `set`
    const std::string& name() const { return source->name; }
};

}  // namespace st
