/*
 * Reads PinBallPos once at Start; if that transform moves later, EndPos does not follow.
 */
#include "game/play/LevelReference.h"

namespace game {

void LevelReference::Start() {
    if (PinBallPos) EndPos = PinBallPos->position();
}

void LevelReference::Register(rc::TypeRegistry& types) {
    types.Add<LevelReference>("LevelReference").Field("EndPos", &LevelReference::EndPos).Field("PinBallPos", &LevelReference::PinBallPos);
}

} // namespace game
