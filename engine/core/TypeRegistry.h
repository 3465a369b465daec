#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace rc {

using Json = nlohmann::json;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// What a field decoder may use while content is built: error reporting, path lookups
// (deferred until every object of the file exists) and resources.
class FieldSink {
public:
    virtual ~FieldSink() = default;
    virtual void Fail(const std::string& jsonPath, const std::string& what) = 0;
    virtual void Defer(std::function<void()> resolve) = 0;
    virtual class GameObject* FindPath(std::string_view path) = 0;
    virtual std::shared_ptr<const void> LoadResource(std::type_index type, std::string_view path, std::string& error) = 0;
    virtual std::string TypeName(std::type_index type) const = 0;
    // True while a content check runs: decoders and type checks then also verify what play
    // finds wrong only when it is used (operation names, resource paths held in strings).
    virtual bool checking() const { return false; }
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, FieldSink&, const std::string& jsonPath)> decode;
};

using Operation = std::function<void(Component&)>;
// A content check of one built component; componentPath is its JSON path ("/objects/2/components/0").
using ComponentCheck = std::function<void(Component&, FieldSink&, const std::string& componentPath)>;

// Everything the engine knows of a component type: its content name, how to make it, its
// editable fields and its parameterless operations by name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, Operation, StringHash, std::equal_to<>> operations;
    std::vector<ComponentCheck> checks;  // run by content checks once the whole file is built

    const FieldInfo* FindField(std::string_view field) const;
    const Operation* FindOperation(std::string_view op) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    template <class T>
    TypeBuilder<T> Add(std::string name);
    // Copies a base type's fields and operations into a derived type's entry.
    template <class Derived, class Base>
    void Inherit();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    std::vector<std::string> Names() const;

    // A content check added to a registered type from outside its layer (the app wires the UI's
    // sprite paths to the renderer's sprites). False when no type of that kind is registered.
    bool AddCheck(std::type_index type, ComponentCheck check);

    // Names sent as messages that may have no receiver (input and drag notifications, requests
    // to optional services): known names, though no type has an operation of that name.
    void DeclareMessage(std::string name);
    // True when some registered type has an operation of that name, or it is a declared message.
    bool KnowsOperation(std::string_view name) const;

    // A type, field or operation registered twice is a fault of the program: each one is kept
    // here and reported at once (the engine logs it and fails its start).
    const std::vector<std::string>& faults() const { return faults_; }
    void OnFault(std::function<void(const std::string&)> report) { onFault_ = std::move(report); }
    void Fault(std::string what);

private:
    TypeInfo& Entry(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::unique_ptr<TypeInfo>> rejected_;  // second registrations: filled, then ignored
    std::vector<std::string> messages_;
    std::vector<std::string> faults_;
    std::function<void(const std::string&)> onFault_;
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

} // namespace rc

#include "engine/core/FieldCodec.h"

namespace rc {

template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        if (info_.FindField(name)) {
            registry_.Fault("field '" + name + "' of '" + info_.name + "' is registered twice");
            return *this;
        }
        info_.fields.push_back({std::move(name), [member](Component& c, const Json& v, FieldSink& sink, const std::string& path) {
                                    FieldCodec<M>::Decode(v, static_cast<T&>(c).*member, sink, path);
                                }});
        return *this;
    }
    // A numeric field that content may only set within range.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member, FieldRange range) {
        static_assert(std::is_base_of_v<C, T>);
        if (info_.FindField(name)) {
            registry_.Fault("field '" + name + "' of '" + info_.name + "' is registered twice");
            return *this;
        }
        info_.fields.push_back({std::move(name), [member, range](Component& c, const Json& v, FieldSink& sink, const std::string& path) {
                                    DecodeInRange(v, static_cast<T&>(c).*member, range, sink, path);
                                }});
        return *this;
    }
    // A field of operation names that the component calls on itself (CallOperation): content
    // checks report a name this type has no operation of.
    template <class C>
    TypeBuilder& OwnOperationsField(std::string name, std::vector<std::string> C::*member) {
        Field(name, member);
        const TypeInfo* info = &info_;
        info_.checks.push_back([member, name, info](Component& c, FieldSink& sink, const std::string& path) {
            const auto& names = static_cast<T&>(c).*member;
            for (size_t i = 0; i < names.size(); ++i)
                if (!info->FindOperation(names[i]))
                    sink.Fail(path + "/fields/" + name + "/" + std::to_string(i), "no operation '" + names[i] + "' on " + info->name);
        });
        return *this;
    }
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        if (info_.FindOperation(name)) {
            registry_.Fault("operation '" + name + "' of '" + info_.name + "' is registered twice");
            return *this;
        }
        info_.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }
    // A content check of each component of this type, run once its whole file is built.
    template <class Fn>
    TypeBuilder& Check(Fn fn) {
        info_.checks.push_back([fn](Component& c, FieldSink& sink, const std::string& path) { fn(static_cast<T&>(c), sink, path); });
        return *this;
    }
    // A resource the type loads by a path written in its code: content checks report it missing
    // wherever a component of this type is in content.
    template <class R>
    TypeBuilder& Needs(std::string resourcePath) {
        info_.checks.push_back([resourcePath](Component&, FieldSink& sink, const std::string& path) {
            std::string error;
            if (!sink.LoadResource(typeid(R), resourcePath, error)) sink.Fail(path, "needs the resource '" + resourcePath + "': " + error);
        });
        return *this;
    }

private:
    TypeRegistry& registry_;
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Add(std::string name) {
    TypeInfo& info = Entry(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    return TypeBuilder<T>(*this, info);
}

template <class Derived, class Base>
void TypeRegistry::Inherit() {
    const TypeInfo* base = Find(typeid(Base));
    auto it = byType_.find(typeid(Derived));
    if (!base || it == byType_.end()) return;
    for (const auto& f : base->fields)
        if (!it->second->FindField(f.name)) it->second->fields.push_back(f);
    for (const auto& [n, op] : base->operations) it->second->operations.try_emplace(n, op);
}

} // namespace rc
