#include "game/progress/InternetAvailabilityCheck.h"

#include "engine/platform/Reachability.h"

namespace game {

// Checked once: the object is not shown again when the network comes back later.
void InternetAvailabilityCheck::Awake() {
    if (!rc::Reachability::Reachable(engine())) gameObject().SetActive(false);
}

void InternetAvailabilityCheck::Register(rc::TypeRegistry& types) { types.Add<InternetAvailabilityCheck>("InternetAvailabilityCheck"); }

} // namespace game
