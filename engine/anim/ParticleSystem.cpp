/*
 * Simulates an emitter's particles on the CPU, one step per LateUpdate. Each step ages, removes
 * and moves the live particles, then emits new ones for the time that passed, and finally decides
 * whether the play is over. Play, the emission rate and the bursts all spawn through Emit, which
 * enforces maxParticles. Emitting and playing are separate states, so particles can fade out after
 * emission has ended.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"

namespace rc {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kTwoPi = 6.2831853f;
} // namespace

// The flag is never cleared, so an emitter logs this once in its lifetime, even if it is played
// again.
void ParticleSystem::ReportCycleCap() {
    if (cycleCapReported_) return;
    cycleCapReported_ = true;
    std::ostringstream line;
    line << "ParticleSystem on '" << gameObject().name << "': cycles of " << duration << " s are too short; at most "
         << kMaxCyclesPerStep << " start in one frame";
    engine().log().Error(line.str());
}

void ParticleSystem::Awake() {
    // The lower clamp matters: a negative maxParticles cast to size_t would ask for an enormous
    // reservation.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, 100000)));
    // Going through uint32_t avoids sign extension: a seed of -1 becomes 4294967295.
    random_.Seed(seed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(seed)) : engine().random().NextU32());
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Tests emitting_, not playing_, so a play whose last particles are still fading can be
    // started again.
    if (emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    if (count <= 0 || particleCount() >= maxParticles) return;
    Vec3 origin = transform().position();
    Quat rotation = transform().rotation();
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn(origin, rotation);
}

void ParticleSystem::Spawn(Vec3 origin, Quat rotation) {
    // Uniform over the spherical cap around the up axis.
    float maxAngle = std::clamp(shapeAngle, 0.f, 180.f) * kDegToRad;
    // A uniform cosine gives equal areas of the cap equal chances; a uniform angle would crowd the
    // axis. At 90 degrees it runs from 1 down to 0. The order of the random draws is part of what
    // a fixed seed reproduces.
    float cosTheta = 1 - random_.value() * (1 - std::cos(maxAngle));
    float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
    float phi = random_.value() * kTwoPi;
    Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.position = origin;
    if (shapeRadius > 0) p.position += random_.insideUnitSphere() * shapeRadius;
    p.velocity = rotation * local * startSpeed;
    p.lifetime = startLifetime;
    p.birthSize = startSize;
    p.birthColor = startColor;
    p.size = startSize * (sizeOverLifetime.empty() ? 1.f : sizeOverLifetime.Evaluate(0));
    p.color = startColor * (colorOverLifetime ? lifetimeStartColor : Color(1));
    particles_.push_back(p);
}

void ParticleSystem::StepParticles(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) p.age += dt;
    // Removing the dead first leaves only particles with 0 < age < lifetime, so the division below
    // cannot be by zero and life stays under 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    Vec3 gravity(0, -kGravity * gravityModifier, 0);
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float life = p.age / p.lifetime;
        p.size = p.birthSize * (sizeOverLifetime.empty() ? 1.f : sizeOverLifetime.Evaluate(life));
        p.color = p.birthColor * (colorOverLifetime ? glm::mix(lifetimeStartColor, lifetimeEndColor, life) : Color(1));
    }
}

void ParticleSystem::Emission(float dt) {
    if (!emitting_ || dt <= 0) return;
    if (duration <= 0) {
        // No cycle length: one burst per frame while looping, else the first burst was all.
        if (loop)
            Emit(burstCount);
        else
            emitting_ = false;
        return;
    }
    float remaining = dt;
    int cycles = 0;
    while (remaining > 0 && emitting_) {
        // Splits the frame at cycle ends: with a duration of 1, cycleTime_ 0.9 and dt 0.3, it
        // emits for 0.1 s, starts a new cycle with its burst, then emits for the remaining 0.2 s.
        float left = duration - cycleTime_;
        bool reachesEnd = remaining >= left;
        float step = reachesEnd ? left : remaining;
        // Bounded so that a huge rate can neither overflow the count nor stall the frame.
        emitDebt_ = std::min(emitDebt_ + rateOverTime * step, static_cast<float>(kMaxEmitsPerStep));
        auto n = static_cast<int>(std::floor(emitDebt_));
        // The fraction carries over: at 10 per second and 0.016 s frames, 0.16 is owed per frame
        // and the seventh frame spawns one. Particles refused by maxParticles count as paid, so no
        // backlog builds up.
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        remaining -= step;
        cycleTime_ += step;
        if (!reachesEnd) break;
        if (loop) {
            cycleTime_ = 0;
            Emit(burstCount);
            // Cycles much shorter than a frame would loop here for ever (a step of 1e-30 s does
            // not even shrink what remains); the rest of the frame's time is dropped instead.
            if (++cycles >= kMaxCyclesPerStep) {
                ReportCycleCap();
                break;
            }
        } else {
            cycleTime_ = duration;
            emitting_ = false;
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Existing particles move before new ones are emitted, so a new particle is first seen at age
    // 0 where it spawned.
    StepParticles(dt);
    Emission(dt);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::LateUpdate() {
    const Time& time = engine().time();
    Simulate(unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

} // namespace rc
