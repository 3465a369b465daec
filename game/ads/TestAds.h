#pragma once
#include "engine/core/Core.h"

namespace game {

// A panel for checking the ads by hand: the small banner at its start, and controls for an
// interstitial and a fresh consent gathering.
class TestAds : public rc::Behaviour {
public:
    void Start() override;
    void showad();
    void ResetConsent();

    static void Register(rc::TypeRegistry& types);
};

} // namespace game
