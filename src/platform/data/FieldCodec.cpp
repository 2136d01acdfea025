/*
 * Turns JSON values into C++ field values and back, with checks that throw FieldError and quote
 * the bad value through Describe. The scalar readers serve the FieldCodec specialisations, while
 * the enum, array and reference helpers work through name tables or callbacks, so their callers
 * never handle the JSON library's own calls. References are not looked up while reading: ReadRef
 * queues that on the LoadContext, so whatever the callback writes to has to stay in place until
 * the queue runs. The last lines define the table entries of the common types.
 */
#include "platform/data/FieldCodec.h"

#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace st::codec {

namespace {
// Writes at most about `budget` characters of `v`; containers only a few levels down, so a value
// nested thousands deep (a hostile file) neither takes long nor runs the stack out.
void describeInto(const nlohmann::json& v, std::string& out, size_t budget, int depth) {
    // `out` is shared by the whole recursion, so the limit counts all text written so far, not
    // just this value's. A single scalar is still written in full, whatever its length.
    if (out.size() > budget) return;
    if (!v.is_structured()) {
        // The replace handler puts U+FFFD for invalid UTF-8; the default one would throw while an
        // error message is being built.
        out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    const bool array = v.is_array();
    out += array ? '[' : '{';
    if (depth >= 4 && !v.empty()) {
        out += "...";
    } else {
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (!first) out += ',';
            first = false;
            if (!array) out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ':';
            describeInto(it.value(), out, budget, depth + 1);
        }
    }
    out += array ? ']' : '}';
}
}  // namespace

std::string Describe(const nlohmann::json& v) {
    std::string s;
    describeInto(v, s, 40, 0);
    // 37 characters plus three dots keep the result at 40.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

bool ReadBool(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) {
        // Only the integers 0 and 1 stand in for a bool; 2 and the float 1.0 both end in the error
        // below.
        auto i = v.get<int64_t>();
        if (i == 0 || i == 1) return i == 1;
    }
    throw FieldError("expected true or false, got " + Describe(v));
}

int ReadInt(const nlohmann::json& v) {
    // Unsigned values go first because is_number_integer() is true for them too, and
    // 18446744073709551615 read as int64_t would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
            throw FieldError("integer out of range: " + Describe(v));
        return static_cast<int>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            throw FieldError("integer out of range: " + Describe(v));
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 3.0 is taken as 3, while 3.5 falls through to the error. The range test comes before the
        // cast, since converting an out-of-range double to int is undefined.
        if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) return static_cast<int>(d);
    }
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    throw FieldError("expected an integer, got " + Describe(v));
}

float ReadFloat(const nlohmann::json& v) {
    if (v.is_number()) {
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw FieldError("number out of range: " + Describe(v));
        return static_cast<float>(d);
    }
    throw FieldError("expected a number, got " + Describe(v));
}

nlohmann::json RefToJson(const GameObject* go) {
    if (!go) return nullptr;
    return go->path();
}

std::string ComponentTypeName(const Component& c) { return c.typeName(); }

}  // namespace st::codec

namespace st {

void FieldCodec<glm::quat>::Read(glm::quat& m, const nlohmann::json& v, LoadContext&) {
    if (v.is_array() && v.size() == 4) {
        // Four numbers are x, y, z, w in the file, but this constructor takes w first, hence v[3]
        // in front. Any other shape has to be three Euler angles.
        m = glm::normalize(glm::quat(codec::ReadFloat(v[3]), codec::ReadFloat(v[0]), codec::ReadFloat(v[1]),
                                     codec::ReadFloat(v[2])));
        return;
    }
    m = EulerToQuat(codec::ReadVec<3>(v));
}

nlohmann::json FieldCodec<glm::quat>::Write(const glm::quat& m) { return codec::WriteVec<3>(QuatToEuler(m)); }

}  // namespace st

namespace st::codec {

int ReadEnum(const nlohmann::json& v, const EnumEntry* names, size_t count) {
    auto unknown = [&] {
        std::string list;
        for (size_t i = 0; i < count; ++i) list += std::string(list.empty() ? "" : ", ") + names[i].name;
        return FieldError("unknown value " + Describe(v) + " (one of: " + list + ")");
    };
    if (count > 0 && v.is_string()) {
        for (size_t i = 0; i < count; ++i)
            if (v.get<std::string>() == names[i].name) return names[i].value;
        throw unknown();
    }
    // With an empty table strings get here too, and ReadInt refuses them.
    const int raw = ReadInt(v);
    if (count == 0) return raw;
    // A number must still name one of the listed values.
    for (size_t i = 0; i < count; ++i)
        if (names[i].value == raw) return raw;
    throw unknown();
}

void WriteEnum(nlohmann::json& out, int value, const EnumEntry* names, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (names[i].value == value) {
            out = names[i].name;
            return;
        }
    // A value without a name is still written, as its number.
    out = value;
}

void ReadArray(const nlohmann::json& v, const std::function<void(size_t)>& resize,
               const std::function<void(size_t, const nlohmann::json&)>& element) {
    if (!v.is_array()) throw FieldError("expected an array, got " + Describe(v));
    resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        try {
            element(i, v[i]);
        } catch (const FieldError& e) {
            // Prefixes stack up in nested arrays: a bad entry 0 inside entry 2 is reported as
            // "[2]: [0]: ...".
            throw FieldError("[" + std::to_string(i) + "]: " + e.what());
        }
    }
}

void WriteArray(nlohmann::json& out, size_t count, const std::function<void(size_t, nlohmann::json&)>& element) {
    out = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i) {
        nlohmann::json e;
        element(i, e);
        out.push_back(std::move(e));
    }
}

void ReadRef(const nlohmann::json& v, LoadContext& ctx, std::function<void(GameObject&, const std::string*)> bind) {
    // Null never calls `bind`, so the target keeps what it held; a caller that wants it empty
    // clears it first, as FieldOpsFor<Ref<T>>::Read does.
    if (v.is_null()) return;
    if (!v.is_string() && !v.is_object())
        throw FieldError("expected a reference (path, \"#id\" or {\"path\",\"component\"}), got " + Describe(v));
    // The closure owns `bind` and its own copy of `v`, so it does not depend on the caller's
    // arguments when it runs later.
    ctx.Defer("", [bind = std::move(bind), v](LoadContext& c) {
        GameObject* go = c.ResolveObject(v);
        if (v.is_object() && v.contains("component")) {
            const std::string want = v["component"].get<std::string>();
            // `want` is a local, so the pointer is good only during this call.
            bind(*go, &want);
        } else {
            bind(*go, nullptr);
        }
    });
}

void WriteRef(nlohmann::json& out, const GameObject* go) { out = RefToJson(go); }

void ThrowNoComponent(const GameObject& go) {
    throw FieldError("object \"" + go.path() + "\" has no component of the referenced type");
}

}  // namespace st::codec

// Each line defines the Get() that ST_FIELD_OPS declares in FieldOps.h. A type declared there but
// defined nowhere would fail at link time once a field uses it.
ST_FIELD_OPS_FROM_CODEC(bool)
ST_FIELD_OPS_FROM_CODEC(int)
ST_FIELD_OPS_FROM_CODEC(float)
ST_FIELD_OPS_FROM_CODEC(double)
ST_FIELD_OPS_FROM_CODEC(std::string)
ST_FIELD_OPS_FROM_CODEC(glm::vec2)
ST_FIELD_OPS_FROM_CODEC(glm::vec3)
ST_FIELD_OPS_FROM_CODEC(glm::vec4)
ST_FIELD_OPS_FROM_CODEC(glm::quat)
ST_FIELD_OPS_FROM_CODEC(std::vector<bool>)
