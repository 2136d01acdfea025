/*
 * Handles the JSON side of an ad object field: reading only checks the type, writing gives the
 * unit id or null.
 */
#include "services/AdObjectCodec.h"

#include "platform/data/FieldCodec.h"

namespace st::adobject {

void Read(const nlohmann::json& v) {
    if (!v.is_null() && !v.is_string()) throw FieldError("made at run time; expected null, got " + codec::Describe(v));
}

void Write(const std::string* adUnitId, nlohmann::json& out) {
    out = adUnitId ? nlohmann::json(*adUnitId) : nlohmann::json(nullptr);
}

}  // namespace st::adobject
