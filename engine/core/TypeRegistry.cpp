/*
 * Files component types under their content name and their C++ type, and answers lookups by
 * either. Entry creates the record that a TypeBuilder then fills; types_ owns it and both maps
 * point to it, which stays valid as types_ grows because each record has its own allocation.
 * Clashing registrations go through Fault and leave the maps unchanged.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace rc {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const Operation* TypeInfo::FindOperation(std::string_view op) const {
    auto it = operations.find(op);
    return it == operations.end() ? nullptr : &it->second;
}

void TypeRegistry::Fault(std::string what) {
    what = "TypeRegistry: " + what;
    // Reported before the move below empties the text. A fault raised before a callback is set is
    // kept in faults_ but not reported later.
    if (onFault_) onFault_(what);
    faults_.push_back(std::move(what));
}

TypeInfo& TypeRegistry::Entry(std::string name, std::type_index type) {
    const bool typeTaken = byType_.contains(type);
    const bool nameTaken = byName_.find(name) != byName_.end();
    if (typeTaken || nameTaken) {
        if (typeTaken)
            Fault("component type '" + byType_[type]->name + "' is registered twice" +
                  (byType_[type]->name == name ? std::string() : " (again as '" + name + "')"));
        else
            Fault("the name '" + name + "' is registered for two component types");
        // The second registration fills an entry nobody finds, so the first stays as it was.
        rejected_.push_back(std::make_unique<TypeInfo>());
        // The caller still gets a real record, so the chained Field and Op calls have somewhere to
        // write.
        rejected_.back()->name = std::move(name);
        rejected_.back()->type = type;
        return *rejected_.back();
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[raw->name] = raw;
    byType_[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

bool TypeRegistry::AddCheck(std::type_index type, ComponentCheck check) {
    auto it = byType_.find(type);
    if (it == byType_.end()) return false;
    // Checks run in the order they were added, after those from the type's own registration.
    it->second->checks.push_back(std::move(check));
    return true;
}

void TypeRegistry::DeclareMessage(std::string name) {
    // A name that is already a message or an operation is not stored again.
    if (!KnowsOperation(name)) messages_.push_back(std::move(name));
}

bool TypeRegistry::KnowsOperation(std::string_view name) const {
    for (const auto& m : messages_)
        if (m == name) return true;
    for (const auto& t : types_)
        if (t->FindOperation(name)) return true;
    return false;
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    // Rejected registrations are not in types_, so their names do not appear here.
    for (const auto& t : types_) out.push_back(t->name);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace rc
