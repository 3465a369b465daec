/*
 * Plays a timed series of bursts. Launch resets the clock and counter and runs Update, which fires
 * each burst whose time from BurstAt has come; Fire then turns the burst's offset into a world
 * position with Place and spawns the template there. BurstAt depends only on the index and the
 * settings, so a show repeats exactly, while Place follows the ball and camera at the moment of
 * firing.
 */
#include "game/effects/WinFireworks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/Camera.h"

namespace game {

namespace {
constexpr float kGoldenAngle = 2.3999632f;  // radians: successive bursts never line up
} // namespace

WinFireworks::Burst WinFireworks::BurstAt(int index) const {
    Burst b;
    b.at = static_cast<float>(index) * std::max(interval, 0.f);
    // A spiral in the plane above the finish, alternating high and low.
    float angle = static_cast<float>(index) * kGoldenAngle;
    // The reach cycles through five radii; the square root spaces them evenly by area rather than
    // crowding the middle. With spread 2.5, index 0 gives 2.5 * sqrt(0.2), about 1.12, and index 4
    // the full 2.5.
    float reach = spread * std::sqrt(static_cast<float>(index % 5 + 1) / 5.f);
    // With the defaults, even bursts go off at 2.5 - 0.5 = 2 units and odd ones at 2.5 + 1 = 3.5.
    float lift = height + ((index % 2) ? 0.4f : -0.2f) * spread;
    b.offset = rc::Vec3(std::cos(angle) * reach, lift, ahead + std::sin(angle) * reach * 0.5f);
    if (!colors.empty()) b.color = colors[static_cast<size_t>(index) % colors.size()];
    return b;
}

void WinFireworks::Launch(rc::Transform& ball) {
    if (showing_) return;
    if (!firework) {
        engine().log().Error("WinFireworks on '" + gameObject().name + "': no firework template; the win goes without fireworks");
        return;
    }
    ball_ = &ball;
    lastBall_ = ball.position();
    seconds_ = 0;
    fired_ = 0;
    showing_ = bursts > 0;
    engine().log().Info("Fireworks over the finish: " + std::to_string(std::max(bursts, 0)) + " bursts");
    Update();  // the first burst goes off with the launch
}

void WinFireworks::Update() {
    if (!showing_) return;
    // The call from Launch finds fired_ at 0 and adds no frame time, so burst 0 goes off at second
    // 0.
    if (fired_ > 0) seconds_ += engine().time().deltaTime;
    // A loop, since a long frame can make several bursts due: a 1 s frame after the launch fires
    // those at 0.45 and 0.9.
    while (fired_ < bursts) {
        Burst next = BurstAt(fired_);
        // Summed frame times fall a hair short of a burst due on a frame's end.
        if (next.at > seconds_ + 1e-4f) break;
        Fire(next);
        ++fired_;
    }
    if (fired_ >= bursts) showing_ = false;
}

rc::Vec3 WinFireworks::Place(const Burst& burst) const {
    rc::Vec3 away(0, 0, 1);
    if (const rc::Camera* camera = rc::Camera::main(engine())) {
        rc::Vec3 look = camera->transform().forward();
        look.y = 0;
        // A camera looking straight down has no horizontal direction to normalise, so world +z
        // stays in use.
        if (glm::length(look) > 1e-3f) away = glm::normalize(look);
    }
    // Horizontal and at right angles to away: (0, 0, 1) gives (1, 0, 0).
    rc::Vec3 side(away.z, 0, -away.x);
    return lastBall_ + side * burst.offset.x + rc::Vec3(0, burst.offset.y, 0) + away * burst.offset.z;
}

void WinFireworks::Fire(const Burst& burst) {
    if (ball_) lastBall_ = ball_->position();  // a ball gone with the scene keeps its last place
    rc::GameObject* shell = engine().Instantiate(firework.get(), Place(burst), rc::Quat(1, 0, 0, 0));
    if (!shell) return;
    if (auto* sparks = shell->GetComponent<rc::ParticleSystem>()) {
        sparks->startColor = burst.color;
        sparks->Play();
    }
    engine().Destroy(shell, lifetime);
}

void WinFireworks::Register(rc::TypeRegistry& types) {
    types.Add<WinFireworks>("WinFireworks")
        .Field("firework", &WinFireworks::firework)
        .Field("bursts", &WinFireworks::bursts, rc::FieldRange::Between(0, 50))
        .Field("interval", &WinFireworks::interval, rc::FieldRange::AtLeast(0))
        .Field("height", &WinFireworks::height)
        .Field("ahead", &WinFireworks::ahead)
        .Field("spread", &WinFireworks::spread, rc::FieldRange::AtLeast(0))
        .Field("lifetime", &WinFireworks::lifetime, rc::FieldRange::AtLeast(0))
        .Field("colors", &WinFireworks::colors);
}

} // namespace game
