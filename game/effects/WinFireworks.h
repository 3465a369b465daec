#pragma once
#include <memory>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace game {

// Fireworks over the finish of a won level: `bursts` bursts of the `firework` template (a
// ParticleSystem that waits to be played), `interval` seconds apart on game time, the first at
// once, each above the finish at its own place and in the next colour of `colors`. A pause
// holds the show where it is. Launch() runs once per show; a second call while one runs is
// ignored.
class WinFireworks : public rc::Behaviour {
public:
    std::shared_ptr<const rc::Prefab> firework;  // = none  one burst; must hold a ParticleSystem
    int bursts = 5;            // = 5     bursts in a show
    float interval = 0.45f;    // = 0.45  seconds between bursts
    float height = 7;          // = 7     units above the finish of the first burst
    float spread = 3.5f;       // = 3.5   units the bursts scatter sideways and in height
    float lifetime = 2.5f;     // = 2.5   seconds a burst's object lives
    std::vector<rc::Color> colors{{1, 0.35f, 0.3f, 1}, {1, 0.85f, 0.25f, 1}, {0.35f, 0.8f, 1, 1}, {0.6f, 1, 0.4f, 1}, {1, 0.5f, 0.95f, 1}};

    // Burst `index` of a show: when it goes off (seconds after the launch), where (relative
    // to the finish) and in which colour.
    struct Burst {
        float at = 0;
        rc::Vec3 offset{0};
        rc::Color color{1, 1, 1, 1};
    };
    Burst BurstAt(int index) const;

    void Launch(rc::Vec3 finish);
    bool showing() const { return showing_; }
    int fired() const { return fired_; }  // bursts of the current (or last) show gone off

    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    void Fire(const Burst& burst);

    rc::Vec3 finish_{0};
    float seconds_ = 0;
    int fired_ = 0;
    bool showing_ = false;
};

} // namespace game
