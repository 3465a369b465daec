#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace app {

void Bot::Steer(rc::Vec3 position, rc::Vec3 velocity) {
    if (!down_) {
        finger_ = {input_.screenSize.x / 2, input_.screenSize.y * 0.2f};
        input_.PointerDown(0, finger_);
        down_ = true;
        return;
    }
    lane_ = ChooseLane(position);
    float forward = velocity.z < 14 ? 18.f : 4.f;
    float side = std::clamp((lane_ - position.x) * 8.f - velocity.x * 4.f, -30.f, 30.f);
    finger_ += rc::Vec2(side, forward);
    finger_.x = std::clamp(finger_.x, 0.f, input_.screenSize.x);
    input_.PointerMove(0, finger_);
    if (finger_.y > input_.screenSize.y * 0.85f || finger_.x <= 0 || finger_.x >= input_.screenSize.x) Lift();
}

void Bot::Lift() {
    if (down_) input_.PointerUp(0);
    down_ = false;
}

// Looks ahead like a player: a lane is good when there is track under it a little ahead
// and nothing solid in the way. Over a gap no lane has track: keep the lane.
float Bot::ChooseLane(rc::Vec3 at) const {
    if (!physics_) return 0;
    constexpr uint32_t kGround = 1u << 0;
    static constexpr float kLanes[] = {0.f, -1.f, 1.f, -1.6f, 1.6f};
    auto good = [&](float x) {
        rc::RaycastHit hit;
        bool track = physics_->Raycast(rc::Vec3(x, at.y + 2, at.z + 3), rc::Vec3(0, -1, 0), 6, hit, kGround, false);
        bool blocked = physics_->Raycast(rc::Vec3(x, at.y, at.z), rc::Vec3(0, 0, 1), 5, hit, kGround, false) && hit.normal.y < 0.5f;
        return track && !blocked;
    };
    if (good(lane_)) return lane_;
    float best = lane_;
    float bestDistance = 1e9f;
    for (float x : kLanes)
        if (std::abs(x - lane_) < bestDistance && good(x)) {
            best = x;
            bestDistance = std::abs(x - lane_);
        }
    return best;
}

} // namespace app
