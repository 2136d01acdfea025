#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Ref.h"
#include "platform/data/FieldOps.h"
#include "platform/data/Value.h"

namespace st {

struct MethodInfo;

// A call written in a scene file: a registered method of a component on a target object,
// with a fixed argument. Buttons and animation events hold lists of these.
//   {"target": "Canvas/Menu", "component": "MainManager", "method": "OpenLevel", "arg": 3}
struct MethodBinding {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    Value arg;
    const MethodInfo* info = nullptr;

    // Calls it; false (and a log line) when the target or its component is gone.
    bool Invoke() const;
};

template <>
struct FieldCodec<MethodBinding> {
    static void Read(MethodBinding& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const MethodBinding& m);
};
ST_FIELD_OPS(MethodBinding);

}  // namespace st
