#pragma once
#include "engine/core/Core.h"

namespace game {

// Shows the large banner while its object (a panel) is enabled, hides it when disabled.
class recbanner : public rc::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
