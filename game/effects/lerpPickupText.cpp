/*
 * Runs the label's rise as a coroutine started on each enable, shifting the rectangle's top and
 * bottom offsets together before destroying the object.
 */
#include "game/effects/lerpPickupText.h"

#include "game/progress/KorvelRectMovements.h"

namespace game {

void lerpPickupText::OnEnable() { StartCoroutine(leprUpward()); }

rc::Routine lerpPickupText::leprUpward() {
    float t = 0;
    co_await rc::Seconds{kDelaySeconds};
    while (t < kRise) {
        // t counts units risen, not seconds: at speed 200 the rise takes about 0.5 s.
        t += engine().time().deltaTime * speed;
        if (rt) {
            KorvelRectMovements::SetTop(*rt, -t);
            KorvelRectMovements::SetBottom(*rt, t);
        }
        co_await rc::NextFrame{};
    }
    engine().Destroy(&gameObject());
}

void lerpPickupText::Register(rc::TypeRegistry& types) {
    types.Add<lerpPickupText>("lerpPickupText").Field("rt", &lerpPickupText::rt).Field("speed", &lerpPickupText::speed, rc::FieldRange::AtLeast(0));
}

} // namespace game
