#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"

namespace rc {

// One live particle, in world space. The renderer draws a camera-facing quad of `size` at
// `position` in `color`.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;       // seconds lived
    float lifetime = 1;  // seconds it lives
    float size = 0.2f;
    Color color{1, 1, 1, 1};
    float birthSize = 0.2f;  // startSize when it was spawned
    Color birthColor{1, 1, 1, 1};  // startColor when it was spawned
};

// The headless model of an emitter: it spawns, moves, ages and kills particles; a renderer
// only reads particles().
//
// A play runs in cycles of `duration` seconds: each cycle starts with a burst of burstCount
// particles and emits rateOverTime per second through it. A looping system starts a new cycle
// at each end; a non-looping one stops emitting after one cycle and stops playing once its last
// particle has died (so clearing `loop` mid-play lets the current cycle finish). Stop() ends the
// play at once; the particles already out live on unless cleared. Emit() spawns at once, played
// or not. Particles start at the emitter's world position (spread over a sphere of shapeRadius),
// heading within shapeAngle degrees of the emitter's up axis at startSpeed, and fall by
// gravityModifier x 9.81 m/s^2. Random numbers come from a per-emitter source seeded at Awake
// from `seed`, or from the engine's random source when seed is 0, so runs repeat exactly.
// Simulation happens in LateUpdate on game time (unscaledTime: real time), so it stands still
// while the game is paused. Particles are held in storage reserved for maxParticles at Awake,
// so a playing system allocates nothing per frame. However short the cycles, at most kMaxCyclesPerStep of them start
// in one Simulate call (an error line says so once), and rateOverTime adds at most
// kMaxEmitsPerStep particles per call.
class ParticleSystem : public Behaviour {
public:
    static constexpr int kMaxCyclesPerStep = 64;
    static constexpr int kMaxEmitsPerStep = 10000;

    bool playOnAwake = true;       // = true   play when enabled
    bool loop = false;             // = false  start a new cycle at each end
    float duration = 1;            // = 1      seconds per cycle
    float startLifetime = 1;       // = 1      seconds each particle lives
    float startSpeed = 5;          // = 5      world units per second
    float startSize = 0.2f;        // = 0.2    world units
    float rateOverTime = 10;       // = 10     particles per second while emitting
    int burstCount = 0;            // = 0      particles at the start of each cycle
    int maxParticles = 200;        // = 200    more are not spawned
    Color startColor{1, 1, 1, 1};  // = white
    float gravityModifier = 0;     // = 0      times 9.81 m/s^2 downwards
    float shapeAngle = 25;         // = 25     degrees from the up axis; 180: every direction
    float shapeRadius = 0;         // = 0      spawn within this distance of the emitter
    bool colorOverLifetime = false;        // = false  tint from lifetimeStartColor to lifetimeEndColor over each life
    Color lifetimeStartColor{1, 1, 1, 1};  // = white  tint at birth (times startColor)
    Color lifetimeEndColor{1, 1, 1, 0};    // = clear  tint at death
    AnimationCurve sizeOverLifetime;       // = none   size factor by age over lifetime (0..1); none: 1
    int32_t seed = 0;              // = 0      random seed; 0: drawn from the engine's random source
    bool unscaledTime = false;     // = false  simulate on real time
    bool additive = false;         // = false  light adds to what lies behind (sparks, glints, fireworks)
    float velocityStretch = 0;     // = 0      streaks: a quad is size x (1 + this x speed in m/s) long along its motion

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    float time() const { return cycleTime_; }  // seconds into the current cycle

    // Operations for content bindings and messages.
    void PlayOperation() { Play(); }
    void StopOperation() { Stop(); }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Advances the simulation by dt seconds (LateUpdate calls it with the frame's time).
    void Simulate(float dt);

private:
    void Spawn(Vec3 origin, Quat rotation);
    void StepParticles(float dt);
    void Emission(float dt);
    void ReportCycleCap();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by rateOverTime
    bool cycleCapReported_ = false;
};

} // namespace rc
