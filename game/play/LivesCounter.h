#pragma once
#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

// The HUD's count of the lives left in the run (the ball controller's `Life`), so a fall that
// costs the last one does not come without warning. It counts never below 0 and writes its
// label only when the count changes.
class LivesCounter : public rc::Behaviour {
public:
    rc::Ref<rc::Text> label;  // = none  shows the count

    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    int shown_ = -1;
};

} // namespace game
