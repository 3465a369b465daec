/*
 * Answers through the owning object, so owner_ must be set before these calls; a component without
 * type information gives "?" as its name.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

} // namespace rc
