/*
 * Loads materials from JSON files by name and shares them through one process-wide cache. Get
 * looks in the cache, then reads and parses the file, and stores the result once parsing has
 * succeeded; Add puts in a material built in code. Parse can also be used alone for inline
 * descriptions and does not touch the material cache. Parsing problems travel as FieldError,
 * gathering the path of the offending key on the way out, and Get turns them into an error string
 * and a null result.
 */
#include "platform/render/MaterialLibrary.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/data/Assets.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/TextureLibrary.h"

namespace st {
namespace {
// The mutex is recursive, so a thread already holding it can enter again. std::less<> lets the map
// be searched with a string_view without building a string.
struct Cache {
    std::recursive_mutex mutex;
    std::map<std::string, MaterialPtr, std::less<>> materials;
};
Cache& cache() {
    static Cache c;
    return c;
}

// "/sky" + "/top: expected ..." reads as "/sky/top: expected ...".
std::string Join(const std::string& prefix, const std::string& message) {
    // A message that does not begin with a path gets a separator: "/color" and "expected ..."
    // become "/color: expected ...".
    return prefix + (message.starts_with("/") ? "" : ": ") + message;
}

// Runs `read` on an optional key; when the key is absent the material keeps its default. Errors
// are rethrown with the key in front, so nested calls build the full path from the inside out.
template <class F>
void At(const nlohmann::json& obj, const char* key, F&& read) {
    if (!obj.contains(key)) return;
    try {
        read(obj.at(key));
    } catch (const FieldError& e) {
        throw FieldError(Join(std::string("/") + key, e.what()));
    }
}

Vec3 ReadColor3(const nlohmann::json& v) {
    // A fourth component is accepted and dropped, so an rgba colour can be used where rgb is
    // needed.
    if (v.is_array() && v.size() == 4) return Vec3(codec::ReadVec<4>(v));
    return codec::ReadVec<3>(v);
}

Vec4 ReadColor4(const nlohmann::json& v) {
    // Three components mean an opaque colour.
    if (v.is_array() && v.size() == 3) return Vec4(codec::ReadVec<3>(v), 1);
    return codec::ReadVec<4>(v);
}

TexturePtr ReadTexture(const nlohmann::json& v) {
    // Null is a valid way to say "no texture", whereas a name that fails to load is an error.
    if (v.is_null()) return nullptr;
    if (!v.is_string()) throw FieldError("expected a texture name, got " + codec::Describe(v));
    std::string err;
    TexturePtr t = TextureLibrary::Get(v.get<std::string>(), &err);
    if (!t) throw FieldError(err);
    return t;
}

template <class E>
E ReadEnum(const nlohmann::json& v, std::initializer_list<std::pair<const char*, E>> names) {
    std::string all;
    if (v.is_string())
        for (auto& [n, e] : names)
            if (v.get<std::string>() == n) return e;
    // Reached when nothing matched or the value is not a string; the message lists the accepted
    // names.
    for (auto& [n, e] : names) all += (all.empty() ? "" : ", ") + std::string(n);
    throw FieldError("unknown value " + codec::Describe(v) + " (one of: " + all + ")");
}

// Parse rejects keys missing from these lists, so a new setting must be added here as well as read
// below.
const char* const kKeys[] = {"shader", "blend", "color", "emission", "glossiness", "worldUV", "worldUVScale",
                             "doubleSided", "waveHeight", "mainTexture", "mainTextureOffset", "mainTextureScale", "textures",
                             "sky"};
const char* const kSkyKeys[] = {"top", "horizon", "bottom", "exponent", "sunColor", "sunSize", "stars", "ambient",
                                   "sunTint", "fogColor", "fogStart", "fogEnd"};
}  // namespace

MaterialPtr MaterialLibrary::Parse(const nlohmann::json& d, std::string name) {
    if (!d.is_object()) throw FieldError("expected a material description (an object), got " + codec::Describe(d));
    // Checked before anything is read, so a misspelt key is reported instead of silently leaving a
    // default.
    for (auto& [k, v] : d.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys))
            throw FieldError("/" + k + ": unknown material key");
    auto m = std::make_shared<Material>(std::move(name));
    At(d, "shader", [&](auto& v) {
        m->shader = ReadEnum<MaterialShader>(
            v, {{"Lit", MaterialShader::Lit}, {"Unlit", MaterialShader::Unlit}, {"Sky", MaterialShader::Sky}});
    });
    At(d, "blend", [&](auto& v) {
        m->blend = ReadEnum<MaterialBlend>(v, {{"Opaque", MaterialBlend::Opaque},
                                               {"Transparent", MaterialBlend::Transparent},
                                               {"Additive", MaterialBlend::Additive}});
    });
    At(d, "color", [&](auto& v) { m->color = ReadColor4(v); });
    At(d, "emission", [&](auto& v) { m->emission = ReadColor3(v); });
    At(d, "glossiness", [&](auto& v) { m->glossiness = std::clamp(codec::ReadFloat(v), 0.0f, 1.0f); });
    At(d, "worldUV", [&](auto& v) { m->worldUV = codec::ReadBool(v); });
    At(d, "worldUVScale", [&](auto& v) {
        m->worldUVScale = codec::ReadFloat(v);
        if (m->worldUVScale <= 0) throw FieldError("must be above 0");
    });
    At(d, "doubleSided", [&](auto& v) { m->doubleSided = codec::ReadBool(v); });
    At(d, "waveHeight", [&](auto& v) {
        m->waveHeight = codec::ReadFloat(v);
        // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
        if (!(m->waveHeight >= 0 && m->waveHeight <= 2)) throw FieldError("must be from 0 to 2 (metres)");
    });
    At(d, "mainTexture", [&](auto& v) { m->SetMainTexture(ReadTexture(v)); });
    At(d, "mainTextureOffset", [&](auto& v) { m->mainTextureOffset = codec::ReadVec<2>(v); });
    At(d, "mainTextureScale", [&](auto& v) { m->mainTextureScale = codec::ReadVec<2>(v); });
    At(d, "textures", [&](auto& v) {
        if (!v.is_object()) throw FieldError("expected an object of property names to textures");
        for (auto& [prop, tex] : v.items()) {
            try {
                // "_MainTex" in this object sets the main texture, and since it is read after
                // "mainTexture" it wins if both are given.
                m->SetTexture(prop, ReadTexture(tex));
            } catch (const FieldError& e) {
                throw FieldError(Join("/" + prop, e.what()));
            }
        }
    });
    At(d, "sky", [&](auto& s) {
        if (!s.is_object()) throw FieldError("expected an object");
        for (auto& [k, v] : s.items())
            if (std::find(std::begin(kSkyKeys), std::end(kSkyKeys), k) == std::end(kSkyKeys))
                throw FieldError("/" + k + ": unknown sky key");
        At(s, "top", [&](auto& v) { m->skyTop = ReadColor3(v); });
        At(s, "horizon", [&](auto& v) { m->skyHorizon = ReadColor3(v); });
        At(s, "bottom", [&](auto& v) { m->skyBottom = ReadColor3(v); });
        At(s, "exponent", [&](auto& v) { m->skyExponent = std::max(codec::ReadFloat(v), 0.01f); });
        At(s, "sunColor", [&](auto& v) { m->sunColor = ReadColor3(v); });
        At(s, "sunSize", [&](auto& v) { m->sunSize = std::max(codec::ReadFloat(v), 0.0f); });
        At(s, "stars", [&](auto& v) { m->stars = codec::ReadBool(v); });
        At(s, "ambient", [&](auto& v) {
            m->skyAmbient = ReadColor3(v);
            // Giving an ambient colour is what switches sky lighting on; sunTint and the fog keys
            // store their values without setting the flag.
            m->skyLighting = true;
        });
        At(s, "sunTint", [&](auto& v) { m->skySunTint = ReadColor3(v); });
        At(s, "fogColor", [&](auto& v) { m->skyFogColor = ReadColor4(v); });
        At(s, "fogStart", [&](auto& v) { m->skyFogStart = std::max(codec::ReadFloat(v), 0.0f); });
        At(s, "fogEnd", [&](auto& v) { m->skyFogEnd = std::max(codec::ReadFloat(v), 0.0f); });
        // Runs after both keys are read, so their order in the file is irrelevant, and compares
        // against defaults for a missing one: fogStart 500 alone fails because fogEnd stays 420.
        // Equal values pass. The enclosing call makes the path "/sky/fogEnd".
        if (m->skyFogEnd < m->skyFogStart) throw FieldError("/fogEnd: must not be nearer than fogStart");
    });
    return m;
}

MaterialPtr MaterialLibrary::Get(std::string_view name, std::string* error) {
    Cache& c = cache();
    // Held through loading and parsing, so two threads asking for the same new name cannot both
    // load it and end up with different materials.
    std::lock_guard lock(c.mutex);
    if (auto it = c.materials.find(name); it != c.materials.end()) return it->second;
    const std::string file = "materials/" + std::string(name) + ".json";
    const std::string path = Assets::Resolve(Assets::Root(), file);
    std::string text;
    if (path.empty() || !Assets::ReadText(path, text)) {
        // "Default" works without a file, as a plain light grey. If its file can be read, that is
        // used instead, and a mistake in it is reported like in any other material.
        if (name == "Default") {
            auto m = std::make_shared<Material>("Default");
            m->color = Vec4(0.8f, 0.8f, 0.8f, 1);
            c.materials.emplace("Default", m);
            return m;
        }
        if (error) *error = "unknown material \"" + std::string(name) + "\" (no file " + file + ")";
        return nullptr;
    }
    try {
        // The last two arguments make malformed text throw and let the files contain comments.
        auto doc = nlohmann::json::parse(text, nullptr, true, true);
        MaterialPtr m = Parse(doc, std::string(name));
        // Reached after a successful parse, so failures are not cached and a later call tries the
        // file again.
        c.materials.emplace(std::string(name), m);
        return m;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = file + ": malformed JSON: " + e.what();
    } catch (const FieldError& e) {
        if (error) *error = file + ": " + e.what();
    }
    return nullptr;
}

void MaterialLibrary::Add(MaterialPtr material) {
    if (!material) return;
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Replaces a cached material of the same name; whoever already holds the old pointer keeps the
    // old material. The key is read before the assignment empties `material`, because std::move by
    // itself moves nothing.
    c.materials[material->name] = std::move(material);
}

}  // namespace st
