#pragma once
#include <vector>

#include "engine/core/Core.h"

namespace game {

// The start-up splash's loading bar. Nothing loads while the consent form waits for the
// player, so the bar (and whatever else hideWhileAsking names) is hidden then; once the hand-over
// to the menu runs, the bar's fill grows once with it and stays full, never starting over.
class HandOverBar : public rc::Behaviour {
public:
    rc::Ref<rc::GameObject> fill;                    // = none  scaled along x by the share of the hand-over done
    std::vector<rc::Ref<rc::GameObject>> hideWhileAsking;  // hidden while the consent form shows
    float minimumShare = 0.02f;                      // = 0.02  a sliver shows before the hand-over starts

    void Update() override;

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
