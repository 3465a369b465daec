#pragma once
#include "engine/core/Core.h"

namespace game {

// A coin that rises 2 units, falls back 2 units and goes. The steps are per frame, not per
// second, so the hop lasts the same number of frames at any frame rate.
class CoinAnimationNew : public rc::Behaviour {
public:
    static constexpr float kTravel = 2;       // units up, then down
    static constexpr float kRiseStep = 0.09f; // units per frame
    static constexpr float kFallStep = 0.1f;  // units per frame

    bool _chanpos = false;  // = false  false while rising, true while falling; true at start skips the rise

    void Start() override;
    static void Register(rc::TypeRegistry& types);

private:
    rc::Routine Hop();
};

} // namespace game
