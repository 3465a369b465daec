#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace rc {

// "Canvas/Panel/Banner": how error lines name an object.
inline std::string ObjectPath(const GameObject& go) {
    std::string path = go.name;
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

} // namespace rc
