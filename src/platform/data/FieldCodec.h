/*
 * Defines, for each supported field type, a Read that fills a member from JSON and a Write that
 * returns JSON for it. The specialisations for single values lean on the codec functions, and the
 * vector one calls the codec of its element type, so nested types compose. Read reports bad input
 * by throwing FieldError, and containers put the index in front of an element's message. Ref<T> is
 * the exception to reading on the spot: it checks the shape of the value at once and leaves the
 * lookup to a deferred step, which writes through a pointer to the member.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/data/FieldOps.h"
#include "platform/data/LoadContext.h"

namespace st {

// How one field type is read from a scene file and written to the state dump, on JSON values.
// Modules add specialisations for their own types next to those types (see FieldOps.h for how
// they reach the field table).

namespace codec {
std::string Describe(const nlohmann::json& v);  // short text of a value for messages
bool ReadBool(const nlohmann::json& v);
int ReadInt(const nlohmann::json& v);
float ReadFloat(const nlohmann::json& v);
// The length has to match exactly: a Vec3 field refuses both [1, 2] and [1, 2, 3, 4]. ReadFloat
// then checks each entry.
template <int N>
glm::vec<N, float> ReadVec(const nlohmann::json& v) {
    if (!v.is_array() || v.size() != N)
        throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + Describe(v));
    glm::vec<N, float> out;
    for (int i = 0; i < N; ++i) out[i] = ReadFloat(v[i]);
    return out;
}
template <int N>
nlohmann::json WriteVec(const glm::vec<N, float>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
}
// A null object gives JSON null, which the reference readers accept as "no reference"; otherwise
// the object's path is written.
nlohmann::json RefToJson(const GameObject* go);
std::string ComponentTypeName(const Component& c);
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static void Read(bool& m, const nlohmann::json& v, LoadContext&) { m = codec::ReadBool(v); }
    static nlohmann::json Write(bool m) { return m; }
};
template <>
struct FieldCodec<int> {
    static void Read(int& m, const nlohmann::json& v, LoadContext&) { m = codec::ReadInt(v); }
    static nlohmann::json Write(int m) { return m; }
};
template <>
struct FieldCodec<float> {
    static void Read(float& m, const nlohmann::json& v, LoadContext&) { m = codec::ReadFloat(v); }
    static nlohmann::json Write(float m) { return m; }
};
template <>
struct FieldCodec<double> {
    static void Read(double& m, const nlohmann::json& v, LoadContext&) { m = codec::ReadFloat(v); }
    static nlohmann::json Write(double m) { return m; }
};
template <>
struct FieldCodec<std::string> {
    static void Read(std::string& m, const nlohmann::json& v, LoadContext&) {
        // Nothing is converted: the number 5 is refused, not turned into "5".
        if (!v.is_string()) throw FieldError("expected a string, got " + codec::Describe(v));
        m = v.get<std::string>();
    }
    static nlohmann::json Write(const std::string& m) { return m; }
};
template <int N>
struct FieldCodec<glm::vec<N, float>> {
    static void Read(glm::vec<N, float>& m, const nlohmann::json& v, LoadContext&) { m = codec::ReadVec<N>(v); }
    static nlohmann::json Write(const glm::vec<N, float>& m) { return codec::WriteVec<N>(m); }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    // Accepts four numbers (a quaternion as x, y, z, w) or three (Euler degrees), while Write
    // gives the three-angle form only. The bodies are in FieldCodec.cpp.
    static void Read(glm::quat& m, const nlohmann::json& v, LoadContext&);
    static nlohmann::json Write(const glm::quat& m);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& m, const nlohmann::json& v, LoadContext&) {
        // The primary EnumNames template is only declared, so this test holds just for enums whose
        // specialisation has `values`. For other enums the name branches drop out, and a string
        // reaches ReadInt, which throws.
        if constexpr (requires { EnumNames<E>::values; }) {
            if (v.is_string()) {
                for (auto& [n, e] : EnumNames<E>::values)
                    if (v.get<std::string>() == n) {
                        m = e;
                        return;
                    }
                std::string names;
                for (auto& [n, e] : EnumNames<E>::values) names += std::string(names.empty() ? "" : ", ") + n;
                throw FieldError("unknown value " + codec::Describe(v) + " (one of: " + names + ")");
            }
        }
        const int raw = codec::ReadInt(v);
        if constexpr (requires { EnumNames<E>::values; }) {
            // A number must still name one of the listed values.
            for (auto& [n, e] : EnumNames<E>::values)
                if (static_cast<int>(e) == raw) {
                    m = e;
                    return;
                }
            std::string names;
            for (auto& [n, e] : EnumNames<E>::values) names += std::string(names.empty() ? "" : ", ") + n;
            throw FieldError("unknown value " + codec::Describe(v) + " (one of: " + names + ")");
        }
        // Reached only by enums without names, where any number that ReadInt accepts is cast
        // unchecked against the enumerators.
        m = static_cast<E>(raw);
    }
    static nlohmann::json Write(E m) {
        if constexpr (requires { EnumNames<E>::values; }) {
            // If two names share a value, the first one listed is written. A value with no name
            // falls back to its number below.
            for (auto& [n, e] : EnumNames<E>::values)
                if (e == m) return n;
        }
        return static_cast<int>(m);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(std::vector<T>& m, const nlohmann::json& v, LoadContext& ctx) {
        if (!v.is_array()) throw FieldError("expected an array, got " + codec::Describe(v));
        // Clearing before the resize makes every element start out fresh, so nothing of the old
        // contents shows through. If an element throws, the vector keeps its new length, with the
        // entries from that one on not fully read.
        m.clear();
        m.resize(v.size());  // sized once: deferred reference fix-ups point into it
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                FieldCodec<T>::Read(m[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static nlohmann::json Write(const std::vector<T>& m) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& x : m) a.push_back(FieldCodec<T>::Write(x));
        return a;
    }
};
// std::vector<bool> has no addressable elements.
template <>
struct FieldCodec<std::vector<bool>> {
    static void Read(std::vector<bool>& m, const nlohmann::json& v, LoadContext&) {
        if (!v.is_array()) throw FieldError("expected an array, got " + codec::Describe(v));
        m.clear();
        // Indexing would give a proxy object, not the bool& that FieldCodec<bool>::Read takes, so
        // the values are appended. Errors from here carry no index.
        for (const auto& x : v) m.push_back(codec::ReadBool(x));
    }
    static nlohmann::json Write(const std::vector<bool>& m) {
        nlohmann::json a = nlohmann::json::array();
        for (bool x : m) a.push_back(x);
        return a;
    }
};

// References: resolved after every object of the load exists.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(Ref<T>& m, const nlohmann::json& v, LoadContext& ctx) {
        // Emptied before anything can fail, so a null value, a wrong shape or a later failed
        // lookup does not leave the old target in place.
        m.reset();
        if (v.is_null()) return;
        if (!v.is_string() && !v.is_object())
            throw FieldError("expected a reference (path, \"#id\" or {\"path\",\"component\"}), got " +
                             codec::Describe(v));
        // The deferred step writes through this address, so the Ref must not move or be destroyed
        // before it has run. A vector holding it must not be resized in between. The JSON value,
        // by contrast, is copied into the closure.
        Ref<T>* slot = &m;
        ctx.Defer("", [slot, v](LoadContext& c) {
            GameObject* go = c.ResolveObject(v);
            if constexpr (std::is_same_v<T, GameObject>) {
                *slot = go;
            } else {
                T* comp = nullptr;
                // A named component has to match twice: its type name must equal `want`, and it
                // must convert to T. The first match in component order wins. If none matches,
                // another component of type T is not taken instead; the lookup ends in the error
                // below.
                if (v.is_object() && v.contains("component")) {
                    std::string want = v["component"].get<std::string>();
                    for (auto& cp : go->components())
                        if (auto* t = dynamic_cast<T*>(cp.get()); t && codec::ComponentTypeName(*cp) == want) {
                            comp = t;
                            break;
                        }
                    // "Transform" alone gets a second try through GetComponent when the loop over
                    // components() finds no match.
                    if (!comp && want == "Transform") comp = go->template GetComponent<T>();
                } else {
                    comp = go->template GetComponent<T>();
                }
                if (!comp) throw FieldError("object \"" + go->path() + "\" has no component of the referenced type");
                *slot = comp;
            }
        });
    }
    static nlohmann::json Write(const Ref<T>& m) {
        T* p = m.get();
        // Has to come first, since the component branch dereferences `p`.
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return codec::RefToJson(p);
        } else {
            // A component is written as the path of its object, without its type name. Reading
            // that path back therefore takes whatever GetComponent<T>() returns for the object.
            return codec::RefToJson(&p->gameObject());
        }
    }
};

}  // namespace st
