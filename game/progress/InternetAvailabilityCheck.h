#pragma once
#include "engine/core/Core.h"

namespace game {

// Hides its object for the life of the scene when, as it is created, the device cannot reach
// the network (store, privacy, share, rate and reward controls carry it).
class InternetAvailabilityCheck : public rc::Behaviour {
public:
    void Awake() override;
    static void Register(rc::TypeRegistry& types);
};

} // namespace game
