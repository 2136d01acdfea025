/*
 * Reads and writes a spring as a JSON object, refusing unknown keys and out-of-range values with
 * an error that names the key.
 */
#include "platform/physics/JointSpring.h"
#include "platform/data/FieldCodec.h"

namespace st {

void FieldCodec<JointSpring>::Read(JointSpring& m, const nlohmann::json& v, LoadContext&) {
    if (!v.is_object()) throw FieldError("expected {spring, damper, targetPosition}, got " + codec::Describe(v));
    // Work on a copy: keys left out keep their present values, and an error halfway leaves the
    // target untouched.
    JointSpring s = m;
    for (auto& [k, x] : v.items()) {
        float* slot = k == "spring"           ? &s.spring
                      : k == "damper"         ? &s.damper
                      : k == "targetPosition" ? &s.targetPosition
                                              : nullptr;
        if (!slot) throw FieldError("unknown key \"" + k + "\" (expected spring, damper, targetPosition)");
        try {
            *slot = codec::ReadFloat(x);
        } catch (const FieldError& e) {
            throw FieldError(k + ": " + e.what());
        }
        // Thrown outside the try block, so the key isn't put in front of the message twice.
        if (*slot < 0) throw FieldError(k + ": must not be negative, got " + codec::Describe(x));
    }
    if (s.targetPosition > 1)
        throw FieldError("targetPosition: must be 0..1, got " + codec::Describe(v["targetPosition"]));
    // Reached once every check has passed.
    m = s;
}

nlohmann::json FieldCodec<JointSpring>::Write(const JointSpring& m) {
    return {{"spring", m.spring}, {"damper", m.damper}, {"targetPosition", m.targetPosition}};
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(JointSpring)
}  // namespace st
