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
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, FieldSink&, const std::string& jsonPath)> decode;
};

using Operation = std::function<void(Component&)>;

// Everything the engine knows of a component type: its content name, how to make it, its
// editable fields and its parameterless operations by name.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, Operation, StringHash, std::equal_to<>> operations;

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

private:
    TypeInfo& Entry(std::string name, std::type_index type);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*, StringHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

} // namespace rc

#include "engine/core/FieldCodec.h"

namespace rc {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({std::move(name), [member](Component& c, const Json& v, FieldSink& sink, const std::string& path) {
                                    FieldCodec<M>::Decode(v, static_cast<T&>(c).*member, sink, path);
                                }});
        return *this;
    }
    // A numeric field that content may only set within range.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member, FieldRange range) {
        static_assert(std::is_base_of_v<C, T>);
        info_.fields.push_back({std::move(name), [member, range](Component& c, const Json& v, FieldSink& sink, const std::string& path) {
                                    DecodeInRange(v, static_cast<T&>(c).*member, range, sink, path);
                                }});
        return *this;
    }
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Add(std::string name) {
    TypeInfo& info = Entry(std::move(name), typeid(T));
    if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
    return TypeBuilder<T>(info);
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
