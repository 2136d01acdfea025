/*
 * Lets component types be created, filled and called by name. The registration macro runs a static
 * initialiser that adds a TypeInfo to the registry, then passes a TypeBuilder to the type's own
 * describe function. The builder wraps typed members in functions that take a plain Component, so
 * users of a TypeInfo need not know the concrete class. Those functions cast without checking, so
 * a description must be used only with components of its type or a type derived from it.
 */
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/data/FieldOps.h"
#include "platform/data/LoadContext.h"
#include "platform/data/Value.h"

namespace st {

class Component;

// Access to one field with its C++ type hidden: the key, plus a function for each direction
// between component and JSON.
struct FieldInfo {
    std::string key;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;  // throws FieldError
    std::function<void(const Component&, nlohmann::json& out)> writeTo;
    nlohmann::json write(const Component& c) const;  // the field's value as the state dump shows it
};

// A method callable by name. Its `call` takes the parameter out of the variant by exact type, so
// convert the argument with ConvertValue to `arg` first.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;  // the value already converted to `arg`
};

// One description per component type: how to make it, its fields and its callable methods.
// The one table drives scene loading, the state dump, scripts and button bindings.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);  // fields and methods are inherited from it
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // True for derived types as well, since it is a dynamic_cast to the registered type.
    std::function<bool(const Component&)> isInstance;

    // The result points into a `fields` vector, so it is good only while no more fields are added
    // to that type.
    const FieldInfo* FindField(std::string_view key) const;
    const MethodInfo* FindMethod(std::string_view name) const;
    // Own and inherited fields, base type's first.
    std::vector<const FieldInfo*> AllFields() const;
};

// Fills in one TypeInfo. The calls return the builder itself so they can be chained, and they
// write straight into the description, with no closing step.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is the class that declares the member. It can be a base of T, because taking the address
    // of an inherited member through T names the base class.
    template <class M, class C>
    TypeBuilder& Field(std::string key, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        CheckKey(key);
        FieldInfo f;
        f.key = std::move(key);
        // Only the member pointer is captured; the component comes with each call, so one
        // FieldInfo serves every instance of the type.
        f.read = [member](Component& c, const nlohmann::json& v, LoadContext& ctx) {
            FieldOpsFor<M>::Get().read(&(static_cast<T&>(c).*member), v, ctx);
        };
        f.writeTo = [member](const Component& c, nlohmann::json& out) {
            FieldOpsFor<M>::Get().write(&(static_cast<const T&>(c).*member), out);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field behind accessors (setter side effects run as if the game had set it).
    template <class M, class C>
    TypeBuilder& Property(std::string key, M (C::*getter)() const, void (C::*setter)(M)) {
        static_assert(std::is_base_of_v<C, T>);
        CheckKey(key);
        FieldInfo f;
        f.key = std::move(key);
        // The value is read into a temporary first, so if reading throws, the setter has not run
        // and the component keeps its old value. The decayed type lets accessors that use `const
        // std::string&` work with a plain string here.
        f.read = [setter](Component& c, const nlohmann::json& v, LoadContext& ctx) {
            std::decay_t<M> tmp{};
            FieldOpsFor<std::decay_t<M>>::Get().read(&tmp, v, ctx);
            (static_cast<T&>(c).*setter)(tmp);
        };
        f.writeTo = [getter](const Component& c, nlohmann::json& out) {
            // The getter's result is held in a local because the write operation needs an address
            // to read from.
            const std::decay_t<M> value = (static_cast<const T&>(c).*getter)();
            FieldOpsFor<std::decay_t<M>>::Get().write(&value, out);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The overloads choose the argument kind from the method's parameter type: a `void F(int)` is
    // recorded as ArgKind::Int and reads an int from the value.
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)()) {
        return Add(std::move(name), ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)(int)) {
        // std::get throws std::bad_variant_access if the value holds another alternative; a float
        // 3.0 is not accepted here until it has been converted to int 3.
        return Add(std::move(name), ArgKind::Int,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<int>(v)); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<bool>(v)); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<float>(v)); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)(std::string)) {
        return Add(std::move(name), ArgKind::String,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<std::string>(v)); });
    }
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*fn)(const std::string&)) {
        // The method receives a reference to the string inside the caller's Value, so it must copy
        // the text if it keeps it beyond the call.
        return Add(std::move(name), ArgKind::String,
                   [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(std::get<std::string>(v)); });
    }

    // Lower runs first (Start order, then every per-frame phase).
    TypeBuilder& Order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }
    template <class B>
    TypeBuilder& Base() {
        // Only the type's identity is stored and it is looked up later, so the base may be
        // registered after this type. There is room for one base; a second call replaces the
        // first.
        info_.baseType = typeid(B);
        return *this;
    }

private:
    // The scene loader reads these keys itself; a field of that name could never be set.
    void CheckKey(const std::string& key) {
        // Under the registration macro this throws inside a static initialiser, which ends in
        // std::terminate, so a reserved key stops the program at start-up instead of surfacing in
        // some scene.
        if (key == "type" || key == "enabled" || key == "comment")
            throw std::logic_error(info_.name + ": \"" + key + "\" is reserved in scene files; name the field otherwise");
    }
    // The kind and the function must agree: `call` has to read the alternative that `k` names.
    TypeBuilder& Add(std::string name, ArgKind k, std::function<void(Component&, const Value&)> call) {
        info_.methods.push_back(MethodInfo{std::move(name), k, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

// The process-wide list of component types. Lookups return null for an unknown type, and the
// descriptions stay owned by the registry.
class TypeRegistry {
public:
    template <class T>
    static bool Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
        TypeInfo& info = Add(name, typeid(T));
        // An abstract type leaves `create` empty, since `new T()` would not compile for it. Other
        // types need a default constructor.
        if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> b(info);
        // Runs after the name is set, so an error thrown by the builder can say which type it
        // concerns.
        describe(b);
        return true;
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

private:
    static TypeInfo& Add(const char* name, std::type_index type);
};

}  // namespace st

// Registers a component type with the registry. Use once in the type's .cpp file:
//   ST_COMPONENT(GameLoader) { t.Method("LoadGame", &GameLoader::LoadGame); }
#define ST_COMPONENT(T) ST_COMPONENT_NAMED(T, T)
// Expands to a declaration of the describe function, a static bool whose initialiser registers the
// type, and the head of that function, whose body the user writes in braces. ID is separate from T
// because a qualified name cannot be pasted into an identifier: ST_COMPONENT_NAMED(ui::Panel,
// UiPanel) registers "ui::Panel" through st_describe_UiPanel.
#define ST_COMPONENT_NAMED(T, ID)                                                            \
    static void st_describe_##ID(::st::TypeBuilder<T>& t);                                   \
    [[maybe_unused]] static const bool st_registered_##ID =                                  \
        ::st::TypeRegistry::Register<T>(#T, &st_describe_##ID);                              \
    static void st_describe_##ID([[maybe_unused]] ::st::TypeBuilder<T>& t)
