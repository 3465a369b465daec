#pragma once
#include "engine/core/Core.h"

namespace game {

// A marker behaviour; its operation does nothing.
class CoinsColliderCheck : public rc::Behaviour {
public:
    void _CoinsColliderCheck() {}
    static void Register(rc::TypeRegistry& types) {
        types.Add<CoinsColliderCheck>("CoinsColliderCheck").Op("_CoinsColliderCheck", &CoinsColliderCheck::_CoinsColliderCheck);
    }
};

} // namespace game
