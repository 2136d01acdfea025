#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/FieldCodec.h"

namespace st {

// A template as written in a scene file.
struct TemplateSource {
    std::string name;
    nlohmann::json object;  // one object entry, as in a scene file
    std::string file;       // where it was written, for messages
    std::string jsonPath;
};
using TemplateSet = std::map<std::string, TemplateSource>;

struct PrefabData {
    // Every template of the file it came from (templates may name other templates).
    std::shared_ptr<const TemplateSet> set;
    const TemplateSource* source = nullptr;  // points into `set`
    const std::string& name() const { return source->name; }
};

// A template of a scene file, written "@Name" in fields; made into objects with Instantiate.
struct Prefab {
    std::shared_ptr<const PrefabData> data;
    explicit operator bool() const { return data != nullptr; }
    const std::string& name() const;
};

template <>
struct FieldCodec<Prefab> {
    static void Read(Prefab& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const Prefab& m);
};

}  // namespace st
