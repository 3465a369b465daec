#include "game/scenery/TurntableBall.h"

#include <string>

#include "game/common/Prefs.h"
#include "game/progress/StoredKeys.h"
#include "game/shop/BallCatalog.h"

namespace game {

bool TurntableBall::Covered() const {
    for (const auto& panel : coveredBy)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void TurntableBall::Start() {
    covered_ = Covered();
    if (covered_) Cover(true);
    ShowChosen();
}

// Only a change of cover reads the store: frames in between stay free of lookups.
void TurntableBall::Update() {
    const bool covered = Covered();
    if (covered == covered_) return;
    covered_ = covered;
    Cover(covered);
    if (!covered) ShowChosen();
}

void TurntableBall::Cover(bool covered) {
    if (spinner) {
        spinner->gameObject().SetActive(!covered);
    } else if (ball_) {
        ball_->SetActive(!covered);
    }
}

// The shop's rule (an owned ball of the carousel, else ball 0), with a line for a stored value
// that names no owned ball, once per such value.
int TurntableBall::Chosen() {
    const Prefs prefs(engine());
    const int chosen = BallCatalog::Chosen(prefs);
    if (prefs.HasKey(StoredKeys::ballSelected)) {
        const int32_t stored = prefs.GetInt(StoredKeys::ballSelected);
        if (stored != chosen && reported_ != stored) {
            engine().log().Error("turntable: stored ballSelected " + std::to_string(stored) + " is not an owned ball; ball 0 is shown");
            reported_ = stored;
        }
    }
    if (static_cast<size_t>(chosen) < Balls.size() && Balls[static_cast<size_t>(chosen)]) return chosen;
    if (chosen != 0) engine().log().Error("turntable: no model for ball " + std::to_string(chosen) + "; ball 0 is shown");
    return 0;
}

void TurntableBall::ShowChosen() {
    if (Balls.empty() || !Balls.front()) {
        if (shown_ != 0) engine().log().Error("turntable: no ball models to show");
        shown_ = 0;
        return;
    }
    const int chosen = Chosen();
    if (ball_ && chosen == shown_) return;
    if (ball_) {
        // Destroys wait for the frame's end; hidden now, the old ball is not drawn beside the new one.
        ball_->SetActive(false);
        engine().Destroy(ball_.get());
    }
    ball_ = engine().Instantiate(Balls[static_cast<size_t>(chosen)].get(), &Holder());
    shown_ = chosen;
    engine().log().Info("turntable: ball " + std::to_string(chosen));
}

void TurntableBall::Register(rc::TypeRegistry& types) {
    types.Add<TurntableBall>("TurntableBall")
        .Field("Balls", &TurntableBall::Balls)
        .Field("coveredBy", &TurntableBall::coveredBy)
        .Field("spinner", &TurntableBall::spinner)
        .Check([](TurntableBall& t, rc::FieldSink& sink, const std::string& path) {
            if (t.Balls.empty()) sink.Fail(path + "/fields/Balls", "a turntable needs its ball templates");
        });
}

} // namespace game
