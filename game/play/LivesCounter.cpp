/*
 * Polls the ball controller each frame. The last shown count starts at -1, which no count clamped
 * to 0 can equal, so the first one is written even when it is 0.
 */
#include "game/play/LivesCounter.h"

#include <algorithm>
#include <string>

#include "game/play/PlayerContrtoller.h"

namespace game {

void LivesCounter::Update() {
    const PlayerContrtoller* ball = PlayerContrtoller::instance.get();
    if (!ball || !label) return;
    const int lives = std::max(ball->Life, 0);
    if (lives == shown_) return;
    shown_ = lives;
    label->text = std::to_string(lives);
}

void LivesCounter::Register(rc::TypeRegistry& types) { types.Add<LivesCounter>("LivesCounter").Field("label", &LivesCounter::label); }

} // namespace game
