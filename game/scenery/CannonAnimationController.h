#pragma once
#include "engine/anim/PlayableDirector.h"
#include "engine/core/Core.h"

namespace game {

// Holds a cannon's authored sequence (the timeline player on its object) back for startDelay
// seconds of game time, so cannons placed together fire out of step.
class CannonAnimationController : public rc::Behaviour {
public:
    float startDelay = 0;  // = 0  s of game time before the sequence starts

    void Start() override;
    rc::Routine CannonsHandler();

    static void Register(rc::TypeRegistry& types);

private:
    rc::Ref<rc::PlayableDirector> director_;
};

} // namespace game
