/*
 * Keeps the process-wide tables of component descriptions and answers lookups by name or by C++
 * type. Registration fills both tables. Field and method searches start at one type and climb its
 * baseType links through the type table, so a base type's members are found only if that base is
 * registered too.
 */
#include "platform/data/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <unordered_map>

#include "platform/core/Transform.h"

namespace st {

nlohmann::json FieldInfo::write(const Component& c) const {
    nlohmann::json out;
    writeTo(c, out);
    return out;
}
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, because registrations run from static initialisers in several .cpp files and
// their order across files is unspecified.
Tables& tables() {
    static Tables t;
    return t;
}
}  // namespace

TypeInfo& TypeRegistry::Add(const char* name, std::type_index type) {
    Tables& t = tables();
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    // The name table owns the description and the type table only borrows it, so the raw pointer
    // is taken before this move.
    t.byName[name] = std::move(info);
    t.byType[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Tables& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Tables& t = tables();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, info] : tables().byName) out.push_back(info.get());
    return out;
}

// The nearest type is searched first, so a field of a derived type hides a base field with the
// same key. Returns null when the whole chain lacks the key.
const FieldInfo* TypeInfo::FindField(std::string_view key) const {
    for (const TypeInfo* t = this; t; t = TypeRegistry::Find(t->baseType)) {
        for (const auto& f : t->fields)
            if (f.key == key) return &f;
        if (t->baseType == typeid(void)) break;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = TypeRegistry::Find(t->baseType)) {
        for (const auto& m : t->methods)
            if (m.name == n) return &m;
        if (t->baseType == typeid(void)) break;
    }
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = TypeRegistry::Find(t->baseType)) {
        chain.push_back(t);
        // The size limit ends the walk after 17 types, so a loop in the base links cannot run
        // forever.
        if (t->baseType == typeid(void) || chain.size() > 16) break;
    }
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// The transform's pose is written in the object's "transform" block, not as fields.
ST_COMPONENT(Transform) {}

}  // namespace st
