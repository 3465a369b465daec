#pragma once
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace game {

// Shows, on the shortfall panel, the picture of the ball current in the shop.
class NoBalls : public rc::Behaviour {
public:
    std::vector<std::string> balls;  // = none  ball sprites in carousel order
    rc::Ref<rc::Image> Icon;         // = none  the image that shows one of them

    void OnEnable() override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
