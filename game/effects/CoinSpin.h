#pragma once
#include "engine/anim/Anim.h"
#include "engine/core/Core.h"

namespace game {

// Spins a course coin about the world's up axis and makes it glint now and then: a short
// brightening of its colour (its material's tint) and a sparkle on the coin's own ParticleSystem (if it has
// one). Each coin runs its own phase, taken from where it stands unless set, so a row of
// coins neither turns nor flashes in unison. Game time drives it: a pause (time scale 0)
// holds every coin as it is. A collected coin (no longer tagged "PickUp") is left to its hop.
class CoinSpin : public rc::Behaviour {
public:
    float degreesPerSecond = 150;  // = 150   turn about the world up axis
    float glintInterval = 2.4f;    // = 2.4   seconds from one glint of a coin to its next
    float glintDuration = 0.3f;    // = 0.3   seconds a glint lasts
    float glintBrightness = 0.6f;  // = 0.6   how far a glint's peak lifts the tint towards 1.6 (brighter than white)
    int glintSparkles = 1;         // = 1     sparkles emitted at the start of each glint
    float phase = -1;              // = -1    0..1 into the cycle; negative: from the coin's position

    // Degrees turned after `seconds` of play, from the phase's share of a turn.
    static float SpinAngle(float seconds, float degreesPerSecond, float phase);
    // Glint strength after `seconds`: 0 between glints, rising to 1 and back over a glint.
    static float GlintAt(float seconds, float interval, float duration, float phase);
    // Glints begun after the start, up to `seconds` (a glint showing at the start counts none).
    static long GlintsBegun(float seconds, float interval, float phase);
    // A phase in [0, 1) spread evenly over nearby positions.
    static float PhaseOf(rc::Vec3 position);

    float seconds() const { return seconds_; }
    float currentPhase() const { return phase_; }

    void Start() override;
    void Update() override;

    static void Register(rc::TypeRegistry& types);

private:
    void Pose();

    rc::Quat rest_{1, 0, 0, 0};
    rc::Color restColor_{1, 1, 1, 1};
    float seconds_ = 0;
    float phase_ = 0;
    long glints_ = 0;
};

} // namespace game
