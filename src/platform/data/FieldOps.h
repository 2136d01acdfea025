#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/LoadContext.h"

namespace st {

// How one field type is read from a scene file and written to the state dump, as two plain
// functions on the field's storage. Component files register fields through this table and so
// never need the JSON library itself: the operations of the common types are compiled once, in
// the data module.
struct FieldOps {
    void (*read)(void* member, const nlohmann::json& value, LoadContext& ctx);  // throws FieldError
    void (*write)(const void* member, nlohmann::json& out);
};

// A type's own reader and writer on JSON values (FieldCodec.h), for types whose operations are
// not in the table below: a module writes a FieldCodec specialisation next to its type, and
// declares ST_FIELD_OPS(Type) in the type's header and ST_FIELD_OPS_FROM_CODEC(Type) in a source
// file that includes FieldCodec.h.
template <class M, class Enable = void>
struct FieldCodec;

// Optional names for an enum's values, for readable files: specialise with
//   static constexpr std::pair<const char*, E> values[] = {{"Horizontal", E::Horizontal}, ...};
template <class E>
struct EnumNames;

// The table entry of a field type. Without a specialisation it falls back to the type's
// FieldCodec, which needs the whole JSON library where the field is registered.
template <class M, class Enable = void>
struct FieldOpsFor {
    static void Read(void* m, const nlohmann::json& v, LoadContext& ctx) {
        FieldCodec<M>::Read(*static_cast<M*>(m), v, ctx);
    }
    static void Write(const void* m, nlohmann::json& out) { out = FieldCodec<M>::Write(*static_cast<const M*>(m)); }
    static const FieldOps& Get() {
        static constexpr FieldOps ops{&Read, &Write};
        return ops;
    }
};

#define ST_FIELD_OPS(M)                   \
    template <>                           \
    struct FieldOpsFor<M> {               \
        static const FieldOps& Get();     \
    }

ST_FIELD_OPS(bool);
ST_FIELD_OPS(int);
ST_FIELD_OPS(float);
ST_FIELD_OPS(double);
ST_FIELD_OPS(std::string);
ST_FIELD_OPS(glm::vec2);
ST_FIELD_OPS(glm::vec3);
ST_FIELD_OPS(glm::vec4);
ST_FIELD_OPS(glm::quat);  // written as Euler angles in degrees
ST_FIELD_OPS(std::vector<bool>);

namespace codec {
struct EnumEntry {
    const char* name;
    int value;
};
// Reads an enum as one of `names` (by name or by number), or as any number when `count` is 0.
int ReadEnum(const nlohmann::json& v, const EnumEntry* names, size_t count);
void WriteEnum(nlohmann::json& out, int value, const EnumEntry* names, size_t count);
// Reads an array: `resize` once with its length (deferred fix-ups point into the storage), then
// `element` for each entry; an element's error is prefixed with its index.
void ReadArray(const nlohmann::json& v, const std::function<void(size_t)>& resize,
               const std::function<void(size_t, const nlohmann::json&)>& element);
void WriteArray(nlohmann::json& out, size_t count, const std::function<void(size_t, nlohmann::json&)>& element);
// Reads a reference value (path, "#id" or {"path", "component"}); once every object of the load
// exists, `bind` gets the object and the named component type, if one was named.
void ReadRef(const nlohmann::json& v, LoadContext& ctx,
             std::function<void(GameObject& go, const std::string* component)> bind);
void WriteRef(nlohmann::json& out, const GameObject* go);
std::string ComponentTypeName(const Component& c);
[[noreturn]] void ThrowNoComponent(const GameObject& go);
}  // namespace codec

template <class E>
struct FieldOpsFor<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::vector<codec::EnumEntry> Names() {
        std::vector<codec::EnumEntry> out;
        if constexpr (requires { EnumNames<E>::values; })
            for (auto& [n, e] : EnumNames<E>::values) out.push_back({n, static_cast<int>(e)});
        return out;
    }
    static const std::vector<codec::EnumEntry>& Table() {
        static const std::vector<codec::EnumEntry> t = Names();
        return t;
    }
    static void Read(void* m, const nlohmann::json& v, LoadContext&) {
        *static_cast<E*>(m) = static_cast<E>(codec::ReadEnum(v, Table().data(), Table().size()));
    }
    static void Write(const void* m, nlohmann::json& out) {
        codec::WriteEnum(out, static_cast<int>(*static_cast<const E*>(m)), Table().data(), Table().size());
    }
    static const FieldOps& Get() {
        static constexpr FieldOps ops{&Read, &Write};
        return ops;
    }
};

template <class T>
struct FieldOpsFor<std::vector<T>> {
    static void Read(void* m, const nlohmann::json& v, LoadContext& ctx) {
        auto& vec = *static_cast<std::vector<T>*>(m);
        codec::ReadArray(
            v,
            [&vec](size_t n) {
                vec.clear();
                vec.resize(n);
            },
            [&vec, &ctx](size_t i, const nlohmann::json& e) { FieldOpsFor<T>::Get().read(&vec[i], e, ctx); });
    }
    static void Write(const void* m, nlohmann::json& out) {
        const auto& vec = *static_cast<const std::vector<T>*>(m);
        codec::WriteArray(out, vec.size(),
                          [&vec](size_t i, nlohmann::json& e) { FieldOpsFor<T>::Get().write(&vec[i], e); });
    }
    static const FieldOps& Get() {
        static constexpr FieldOps ops{&Read, &Write};
        return ops;
    }
};

// References: resolved after every object of the load exists.
template <class T>
struct FieldOpsFor<Ref<T>> {
    static void Read(void* m, const nlohmann::json& v, LoadContext& ctx) {
        Ref<T>* slot = static_cast<Ref<T>*>(m);
        slot->reset();
        codec::ReadRef(v, ctx, [slot](GameObject& go, const std::string* want) {
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = &go;
            } else {
                T* comp = nullptr;
                if (want) {
                    for (auto& cp : go.components())
                        if (auto* t = dynamic_cast<T*>(cp.get()); t && codec::ComponentTypeName(*cp) == *want) {
                            comp = t;
                            break;
                        }
                    if (!comp && *want == "Transform") comp = go.template GetComponent<T>();
                } else {
                    comp = go.template GetComponent<T>();
                }
                if (!comp) codec::ThrowNoComponent(go);
                *slot = comp;
            }
        });
    }
    static void Write(const void* m, nlohmann::json& out) {
        T* p = static_cast<const Ref<T>*>(m)->get();
        if constexpr (std::is_same_v<T, GameObject>)
            codec::WriteRef(out, p);
        else
            codec::WriteRef(out, p ? &p->gameObject() : nullptr);
    }
    static const FieldOps& Get() {
        static constexpr FieldOps ops{&Read, &Write};
        return ops;
    }
};

}  // namespace st

// In one source file that includes FieldCodec.h: the table entry of a type with a FieldCodec.
#define ST_FIELD_OPS_FROM_CODEC(M)                                                                  \
    const ::st::FieldOps& ::st::FieldOpsFor<M>::Get() {                                             \
        static constexpr ::st::FieldOps ops{                                                        \
            [](void* m, const nlohmann::json& v, ::st::LoadContext& ctx) {                          \
                ::st::FieldCodec<M>::Read(*static_cast<M*>(m), v, ctx);                             \
            },                                                                                      \
            [](const void* m, nlohmann::json& out) { out = ::st::FieldCodec<M>::Write(*static_cast<const M*>(m)); }}; \
        return ops;                                                                                 \
    }
