#pragma once
#include <memory>
#include <string>

#include "platform/data/FieldOps.h"

namespace st {

struct PrefabData;  // platform/data/TemplateSet.h

// A template of a scene file, written "@Name" in fields; made into objects with Instantiate.
struct Prefab {
    std::shared_ptr<const PrefabData> data;
    explicit operator bool() const { return data != nullptr; }
    const std::string& name() const;
};

ST_FIELD_OPS(Prefab);

}  // namespace st
