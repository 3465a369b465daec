#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace game {

// Fireworks over the finish of a won level: `bursts` bursts of the `firework` template (a
// ParticleSystem that waits to be played), `interval` seconds apart on game time, the first at
// once, each in the next colour of `colors`. A burst goes off above the ball at the finish,
// `ahead` units beyond it as the main camera looks (the camera circles the ball then, so a
// fixed spot would be out of view half the time), scattered sideways and in height. A pause
// holds the show where it is. Launch() runs once per show; a second call while one runs is
// ignored.
class WinFireworks : public rc::Behaviour {
public:
    std::shared_ptr<const rc::Prefab> firework;  // = none  one burst; must hold a ParticleSystem
    int bursts = 5;            // = 5     bursts in a show
    float interval = 0.45f;    // = 0.45  seconds between bursts
    float height = 2.5f;       // = 2.5   units above the ball
    float ahead = 6;           // = 6     units beyond the ball, away from the camera
    float spread = 2.5f;       // = 2.5   units the bursts scatter sideways and in height
    float lifetime = 2.5f;     // = 2.5   seconds a burst's object lives
    std::vector<rc::Color> colors{{1, 0.35f, 0.3f, 1}, {1, 0.85f, 0.25f, 1}, {0.35f, 0.8f, 1, 1}, {0.6f, 1, 0.4f, 1}, {1, 0.5f, 0.95f, 1}};

    // Burst `index` of a show: when it goes off (seconds after the launch), where (x sideways,
    // y up, z away from the camera, from the ball) and in which colour.
    struct Burst {
        float at = 0;
        rc::Vec3 offset{0};
        rc::Color color{1, 1, 1, 1};
    };
    Burst BurstAt(int index) const;

    void Launch(rc::Transform& ball);
    bool showing() const { return showing_; }
    int fired() const { return fired_; }  // bursts of the current (or last) show gone off

    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    void Fire(const Burst& burst);

    rc::Vec3 Place(const Burst& burst) const;

    rc::Ref<rc::Transform> ball_;
    rc::Vec3 lastBall_{0};
    float seconds_ = 0;
    int fired_ = 0;
    bool showing_ = false;
};

} // namespace game
