#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace rc {

class TypeRegistry;

// Shows and hides objects from a control's binding, so content can open and close panels
// without a behaviour of its own. It sits on an active object (an inactive target cannot
// run operations), typically the control itself.
class PanelSwitch : public Behaviour {
public:
    std::vector<Ref<GameObject>> show;  // = none  activated by Show and Switch
    std::vector<Ref<GameObject>> hide;  // = none  deactivated by Hide and Switch (after their close tween)

    void Show();    // activates `show`
    void Hide();    // deactivates `hide`
    void Switch();  // deactivates `hide`, then activates `show`
    static void Register(TypeRegistry& types);
};

} // namespace rc
