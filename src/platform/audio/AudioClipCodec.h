#pragma once
#include <nlohmann/json_fwd.hpp>
#include "platform/audio/AudioClip.h"
#include "platform/data/FieldOps.h"

namespace st {

// Clips are written in scene files as asset paths ("audio/coin.wav"); a clip that cannot be
// loaded fails the scene load with the file's problem.
template <>
struct FieldCodec<ClipPtr> {
    static void Read(ClipPtr& m, const nlohmann::json& v, LoadContext& ctx);
    static nlohmann::json Write(const ClipPtr& m);
};
ST_FIELD_OPS(ClipPtr);

}  // namespace st
