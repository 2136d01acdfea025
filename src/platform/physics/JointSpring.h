#pragma once
#include <nlohmann/json_fwd.hpp>
#include "platform/data/FieldOps.h"

namespace st {

// A wheel's suspension spring.
struct JointSpring {
    float spring = 35000;         // N per metre of compression beyond the target
    float damper = 4500;          // N per metre per second
    float targetPosition = 0.5f;  // rest point along the travel: 0 fully compressed, 1 fully extended
    bool operator==(const JointSpring&) const = default;
};

// Scene files write it as {"spring": 35000, "damper": 4500, "targetPosition": 0.5}.
template <>
struct FieldCodec<JointSpring> {
    static void Read(JointSpring& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const JointSpring& m);
};
ST_FIELD_OPS(JointSpring);

}  // namespace st
