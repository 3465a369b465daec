/*
 * Switches the object's timeline player off at start and back on from a coroutine once startDelay
 * has passed. Without a player it logs an error and starts no wait.
 */
#include "game/scenery/CannonAnimationController.h"

namespace game {

void CannonAnimationController::Start() {
    director_ = gameObject().GetComponent<rc::PlayableDirector>();
    if (!director_) {
        engine().log().Error("CannonAnimationController on '" + gameObject().name + "': no PlayableDirector on its object");
        return;
    }
    // Off before the wait begins, or the sequence would play through the delay.
    director_->SetEnabled(false);
    StartCoroutine(CannonsHandler());
}

rc::Routine CannonAnimationController::CannonsHandler() {
    co_await rc::Seconds{startDelay};
    // Tested again because the player may have been destroyed during the wait.
    if (director_) director_->SetEnabled(true);
}

void CannonAnimationController::Register(rc::TypeRegistry& types) {
    types.Add<CannonAnimationController>("CannonAnimationController")
        .Field("startDelay", &CannonAnimationController::startDelay, rc::FieldRange::AtLeast(0))
        .Check([](CannonAnimationController& c, rc::FieldSink& sink, const std::string& path) {
            if (!c.gameObject().GetComponent<rc::PlayableDirector>()) sink.Fail(path, "a cannon needs a PlayableDirector on its object");
        });
}

} // namespace game
