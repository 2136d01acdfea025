/*
 * Converts the follower's motion settings to and from JSON, with one member list, EachMember,
 * driving the reading, the writing and the check for unknown keys.
 */
#include "platform/motion/SplineMotion.h"
#include "platform/data/FieldCodec.h"

namespace st {

namespace {
// A member added to the struct must be listed here as well, or it is neither saved nor accepted.
template <class F>
void EachMember(F&& f, SplineMotion& m) {
    f("applyPositionX", m.applyPositionX);
    f("applyPositionY", m.applyPositionY);
    f("applyPositionZ", m.applyPositionZ);
    f("applyRotationX", m.applyRotationX);
    f("applyRotationY", m.applyRotationY);
    f("applyRotationZ", m.applyRotationZ);
    f("hasOffset", m.hasOffset);
    f("hasRotationOffset", m.hasRotationOffset);
    f("offset", m.offset);
    f("rotationOffset", m.rotationOffset);
}
}  // namespace

// Assigns members as it goes, so those before a bad one have already changed when it throws.
void FieldCodec<SplineMotion>::Read(SplineMotion& m, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_object()) throw FieldError("expected an object, got " + codec::Describe(v));
    size_t known = 0;
    EachMember(
        [&](const char* key, auto& member) {
            auto it = v.find(key);
            if (it == v.end()) return;
            ++known;
            try {
                FieldCodec<std::decay_t<decltype(member)>>::Read(member, *it, ctx);
            } catch (const FieldError& e) {
                throw FieldError(std::string(key) + ": " + e.what());
            }
        },
        m);
    // Equal counts prove that each key was recognised, as keys in the JSON object are unique; the
    // slower search runs just to name the unknown one.
    if (known != v.size())
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool found = false;
            SplineMotion probe;
            EachMember([&](const char* key, auto&) { found = found || it.key() == key; }, probe);
            if (!found) throw FieldError("unknown member \"" + it.key() + "\"");
        }
}

nlohmann::json FieldCodec<SplineMotion>::Write(const SplineMotion& m) {
    nlohmann::json out = nlohmann::json::object();
    // EachMember takes a non-const reference, hence the copy.
    SplineMotion copy = m;
    EachMember([&](const char* key, auto& member) { out[key] = FieldCodec<std::decay_t<decltype(member)>>::Write(member); },
               copy);
    return out;
}

}  // namespace st

namespace st {
ST_FIELD_OPS_FROM_CODEC(SplineMotion)
}  // namespace st
